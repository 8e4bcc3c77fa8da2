/*
 * Keeps the hive stores one command opened and writes them in two phases. Open gives back the
 * store already holding a file when another name leads to it. Commit first prepares every store,
 * abandoning the prepared ones if any preparation throws. It then replaces them one at a time. A
 * replace that fails after others succeeded is raised again with the names of the hives already
 * replaced and the caller's way back.
 */
#include "image/hive_set.h"

#include <algorithm>

#include "core/failure_classes.h"
#include "image/image_files.h"
#include "image/image_messages.h"

namespace quillmark {

HiveRegistry& HiveSet::Open(const std::string& path, RootKey root, HiveRegistry::Use use,
                            HiveFileCalls calls) {
  // Compared by device and inode, so a link or second name returns the held store, keeping its
  // first root and use; the root and use given now are ignored.
  for (const auto& hive : hives_) {
    if (SameFile(hive->File(), path)) return *hive;
  }
  hives_.push_back(std::make_unique<HiveRegistry>(path, root, use, calls));
  return *hives_.back();
}

bool HiveSet::Holds(const std::string& name) const {
  return std::any_of(hives_.begin(), hives_.end(),
                     [&](const auto& hive) { return SameFile(hive->File(), name); });
}

std::optional<std::string> HiveSet::Refusal() {
  for (const auto& hive : hives_) {
    if (auto refused = hive->Refusal()) return refused;
  }
  return std::nullopt;
}

std::vector<std::string> HiveSet::Warnings() const {
  std::vector<std::string> warnings;
  for (const auto& hive : hives_) {
    if (hive->Warning()) warnings.push_back(*hive->Warning());
  }
  return warnings;
}

void HiveSet::Commit(const std::string& way_back) {
  std::vector<HiveRegistry*> prepared;
  try {
    for (const auto& hive : hives_) {
      if (hive->Prepare()) prepared.push_back(hive.get());
    }
  } catch (...) {
    // Only the hives prepared before the throw have a fresh file to remove.
    for (HiveRegistry* hive : prepared) hive->Abandon();
    throw;
  }
  std::vector<std::string> replaced;
  for (std::size_t i = 0; i < prepared.size(); ++i) {
    try {
      prepared[i]->Replace();
    } catch (const Exception& failure) {
      // The hives after the failed one are abandoned; the ones before it are renamed already and
      // stay.
      for (std::size_t j = i + 1; j < prepared.size(); ++j) prepared[j]->Abandon();
      // A failure on the first rename is raised as it is, since no hive has changed yet.
      if (replaced.empty()) throw;
      std::string names;
      for (const std::string& name : replaced) names += (names.empty() ? "" : ", ") + name;
      throw Exception(failure.Message() + "; " + kHivesPartlyReplaced + names + ". " + way_back);
    }
    replaced.push_back(prepared[i]->Path());
  }
}

}  // namespace quillmark

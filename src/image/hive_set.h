// The hives one command works on, opened in a fixed order (so that two commands on the same
// installation wait for each other rather than each holding what the other needs) and written
// together, whole or not at all: every changed hive is written beside itself and checked before
// any of them replaces its file.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hive/hive_registry.h"

namespace quillmark {

class HiveSet {
 public:
  // Opens and holds the next hive; raises Exception naming it as the hive store does. A file
  // held already (through another name) is the hive opened then: holding it twice would wait
  // for ever.
  HiveRegistry& Open(const std::string& path, RootKey root, HiveRegistry::Use use,
                     HiveFileCalls calls = {});

  // Whether the file a name leads to is one of the hives.
  bool Holds(const std::string& name) const;

  // What Commit would refuse whatever the disk, found without writing; or nothing.
  std::optional<std::string> Refusal();

  // Why what the hives show may be out of date, one line each.
  std::vector<std::string> Warnings() const;

  // Writes every hive whose keys and values changed. A failure before the renames leaves every
  // hive as it was; a rename that fails after others were done says which hives hold the
  // command's changes already, and then way_back (how to undo them). Raises Exception.
  void Commit(const std::string& way_back);

 private:
  std::vector<std::unique_ptr<HiveRegistry>> hives_;
};

}  // namespace quillmark

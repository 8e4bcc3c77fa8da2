// The values of a hive that regfexport does not show exactly, as hivex reads them, to compare
// with those of a memory store (support/hive_records.h). In a header of its own, so that only
// the test programs that link hivex compile it.
#pragma once

#include <hivex.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/hive_records.h"

namespace quillmark::testing {

inline void ShortValues(hive_h* hive, hive_node_h node, const std::string& path,
                        std::vector<std::string>& out) {
  hive_value_h* values = hivex_node_values(hive, node);
  for (hive_value_h* v = values; v != nullptr && *v != 0; ++v) {
    // Any 32-bit type comes back, not only those hivex's enum names: read as the number it is.
    static_assert(sizeof(hive_type) == sizeof(std::uint32_t));
    std::uint32_t type = 0;
    std::size_t size = 0;
    char* data = hivex_value_value(hive, *v, reinterpret_cast<hive_type*>(&type), &size);
    char* name = hivex_value_key(hive, *v);
    const Bytes bytes(data, data + size);
    if (NotShownExactly(type, bytes)) out.push_back(path + "\t" + name + "\t" + Hex(bytes));
    std::free(data);
    std::free(name);
  }
  std::free(values);
  hive_node_h* children = hivex_node_children(hive, node);
  for (hive_node_h* c = children; c != nullptr && *c != 0; ++c) {
    char* name = hivex_node_name(hive, *c);
    ShortValues(hive, *c, path + "\\" + name, out);
    std::free(name);
  }
  std::free(children);
}

}  // namespace quillmark::testing

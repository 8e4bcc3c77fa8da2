// regdump: prints keys of the registry with everything below them, in the registry editor's
// export notation, UTF-8, with no line folded: regdump KEY... (KEY as "HKEY_CURRENT_USER\Path").
// One start of it reads what would take a registry editor start a key; the shell tests on Wine
// compare what the tweaks own before and after with it. It reads through the system's own calls
// alone, apart from the code under test. A missing key prints nothing. Exit status: 0, or 1 with
// a message on stderr when a key cannot be read.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The root key a path starts with, or null.
HKEY RootOf(const std::wstring& name) {
  struct Root {
    const wchar_t* name;
    HKEY key;
  };
  const Root roots[] = {{L"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},
                        {L"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
                        {L"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},
                        {L"HKEY_USERS", HKEY_USERS}};
  for (const Root& root : roots) {
    if (name == root.name) return root.key;
  }
  return nullptr;
}

class Key {
 public:
  Key() = default;
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;
  ~Key() {
    if (key_) RegCloseKey(key_);
  }
  HKEY* Out() { return &key_; }
  HKEY get() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

std::string Utf8(const std::wstring& text) {
  if (text.empty()) return {};
  int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                 nullptr, nullptr);
  std::string out(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size,
                      nullptr, nullptr);
  return out;
}

std::wstring Quoted(const std::wstring& text) {
  std::wstring out = L"\"";
  for (wchar_t c : text) {
    if (c == L'\\' || c == L'"') out += L'\\';
    out += c;
  }
  return out + L"\"";
}

std::wstring Hex(const std::vector<BYTE>& data) {
  std::wstring out;
  wchar_t pair[4];
  for (size_t i = 0; i < data.size(); ++i) {
    swprintf(pair, 4, L"%02x", data[i]);
    if (i) out += L',';
    out += pair;
  }
  return out;
}

// A value's line: the plain notations where they hold the data exactly, hex(TYPE) otherwise.
std::wstring ValueLine(const std::wstring& name, DWORD type, const std::vector<BYTE>& data) {
  std::wstring line = (name.empty() ? L"@" : Quoted(name)) + L"=";
  if (type == REG_SZ && data.size() % 2 == 0 && data.size() >= 2) {
    std::wstring text(reinterpret_cast<const wchar_t*>(data.data()), data.size() / 2);
    if (text.back() == L'\0' && text.find(L'\0') == text.size() - 1) {
      text.pop_back();
      return line + Quoted(text);
    }
  }
  if (type == REG_DWORD && data.size() == 4) {
    wchar_t number[16];
    DWORD value = 0;
    memcpy(&value, data.data(), 4);
    swprintf(number, 16, L"%08lx", static_cast<unsigned long>(value));
    return line + L"dword:" + number;
  }
  if (type == REG_BINARY) return line + L"hex:" + Hex(data);
  wchar_t kind[24];
  swprintf(kind, 24, L"hex(%lx):", static_cast<unsigned long>(type));
  return line + kind + Hex(data);
}

bool Dump(HKEY parent, const std::wstring& path, const std::wstring& sub, bool must_exist) {
  Key key;
  LONG status = RegOpenKeyExW(parent, sub.c_str(), 0, KEY_READ, key.Out());
  if (status == ERROR_FILE_NOT_FOUND && !must_exist) return true;
  if (status != ERROR_SUCCESS) {
    fwprintf(stderr, L"regdump: cannot open %ls: error %ld\n", path.c_str(), status);
    return false;
  }
  DWORD subkeys = 0, longest_subkey = 0, values = 0, longest_name = 0, longest_data = 0;
  status = RegQueryInfoKeyW(key.get(), nullptr, nullptr, nullptr, &subkeys, &longest_subkey,
                            nullptr, &values, &longest_name, &longest_data, nullptr, nullptr);
  if (status != ERROR_SUCCESS) {
    fwprintf(stderr, L"regdump: cannot query %ls: error %ld\n", path.c_str(), status);
    return false;
  }
  std::string out = "\n[" + Utf8(path) + "]\n";
  std::vector<wchar_t> name(longest_name + 2);
  std::vector<BYTE> data(longest_data + 2);
  for (DWORD index = 0; index < values; ++index) {
    DWORD name_size = static_cast<DWORD>(name.size()), data_size = static_cast<DWORD>(data.size());
    DWORD type = 0;
    status = RegEnumValueW(key.get(), index, name.data(), &name_size, nullptr, &type, data.data(),
                           &data_size);
    if (status != ERROR_SUCCESS) {
      fwprintf(stderr, L"regdump: cannot read value %lu of %ls: error %ld\n",
               static_cast<unsigned long>(index), path.c_str(), status);
      return false;
    }
    out += Utf8(ValueLine(std::wstring(name.data(), name_size), type,
                          std::vector<BYTE>(data.begin(), data.begin() + data_size))) +
           "\n";
  }
  fputs(out.c_str(), stdout);
  std::vector<wchar_t> child(longest_subkey + 2);
  for (DWORD index = 0; index < subkeys; ++index) {
    DWORD size = static_cast<DWORD>(child.size());
    status =
        RegEnumKeyExW(key.get(), index, child.data(), &size, nullptr, nullptr, nullptr, nullptr);
    if (status != ERROR_SUCCESS) {
      fwprintf(stderr, L"regdump: cannot list the keys below %ls: error %ld\n", path.c_str(),
               status);
      return false;
    }
    const std::wstring child_name(child.data(), size);
    if (!Dump(key.get(), path + L"\\" + child_name, child_name, true)) return false;
  }
  return true;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) {
    fputs("usage: regdump KEY...\n", stderr);
    return 2;
  }
  bool ok = true;
  for (int arg = 1; arg < argc && ok; ++arg) {
    const std::wstring path = argv[arg];
    const size_t slash = path.find(L'\\');
    const HKEY root = RootOf(path.substr(0, slash));
    if (!root) {
      fwprintf(stderr, L"regdump: %ls is under no root key\n", path.c_str());
      return 2;
    }
    ok = Dump(root, path, slash == std::wstring::npos ? L"" : path.substr(slash + 1), false);
  }
  fflush(stdout);
  return ok ? 0 : 1;
}

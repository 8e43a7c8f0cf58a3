/*
 * Drives the Win32-style registry calls against real hive files and checks return codes, in-memory
 * results and the text on disk. The fixture points LAYVANE_HOME at a fresh temporary folder and
 * then calls ResetRegistryForTests, in that order, so that later calls work on that folder's
 * hives. A reset in the middle of a test drops what the process holds, so the reads after it show
 * what the file really contains. Environment variables and the registry's in-process state are
 * shared by the whole test binary, which is why SavedEnv restores the former and the fixture
 * resets the latter. Tests about other processes fork a child that reports back through its exit
 * status alone.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/MessageBox.h"
#include "platform/win32/Registry.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<BYTE>;

// Copies the whole view, embedded NULs included. Callers that want a terminator stored pass an
// explicit length, since a view made from a bare literal ends at its first NUL.
Bytes B(std::string_view s) { return Bytes(s.begin(), s.end()); }

// A file that cannot be opened reads as an empty string, so a missing hive shows up as a failed
// comparison in the caller and not as an exception.
std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Binary mode keeps line ends exactly as given, which the CRLF and byte-for-byte checks depend on.
// Missing parent folders are created first, so a hive can be planted before the registry code has
// made its folder.
void WriteText(const fs::path& p, std::string_view text) {
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// Runs fn in a child process and returns its pid; the child exits 0 when fn returned true.
pid_t RunChild(const std::function<bool()>& fn) {
  // The child must leave through _exit: returning would run the rest of the test a second time,
  // and a plain exit would run atexit handlers and flush stdio buffers copied from the parent.
  // Failed expectations inside fn stay in the child, so fn has to report through its result. A
  // failed fork returns -1, which ChildSucceeded rejects.
  const pid_t pid = fork();
  if (pid == 0) _exit(fn() ? 0 : 1);
  return pid;
}

// Waits for the child, so it also marks the point after which the child's writes are finished. The
// pid > 0 test comes first because waitpid(-1) would wait for an arbitrary child. A child killed
// by a signal fails WIFEXITED and counts as a failure.
bool ChildSucceeded(pid_t pid) {
  int status = 0;
  return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Remembers one environment variable for the length of a scope and puts it back in the destructor.
// An unset variable stays distinct from an empty one: no stored value means unsetenv. Only the
// name's pointer is kept, so the name must outlive the object; the callers here pass literals.
class SavedEnv {
 public:
  explicit SavedEnv(const char* name) : name_(name) {
    // The text is copied because a later setenv may invalidate the pointer getenv returned.
    if (const char* v = std::getenv(name)) value_ = v;
  }
  ~SavedEnv() {
    if (value_) {
      setenv(name_, value_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> value_;
};

// Gives each test its own folder and an unloaded registry. Tests may call ResetRegistryForTests
// themselves to force a reread, but handles they opened before that are not used afterwards.
class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the trailing XXXXXX in place, so the pattern has to be a writable string,
    // and it holds the real folder name afterwards.
    std::string pattern = (fs::path(::testing::TempDir()) / "registry-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    home_ = pattern;
    setenv("LAYVANE_HOME", home_.c_str(), 1);
    // Must follow the setenv, so that nothing kept from an earlier test's folder is used for this
    // one.
    ResetRegistryForTests();
  }
  void TearDown() override {
    ResetRegistryForTests();
    // With an error code the removal cannot throw for a filesystem error, so a leftover folder
    // does not fail the test.
    std::error_code ec;
    fs::remove_all(home_, ec);
  }

  fs::path UserHive() const { return home_ / "registry" / "user.reg"; }

  // Uses EXPECT because the ASSERT macros return without a value and so cannot be used in a
  // function that returns a key. After a failure the test goes on with whatever key holds,
  // initially nullptr.
  HKEY Create(HKEY root, const char* path, REGSAM sam = KEY_ALL_ACCESS, DWORD* disposition = nullptr) {
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyEx(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, sam, nullptr, &key,
                             disposition),
              ERROR_SUCCESS)
        << path;
    return key;
  }

  // Passes exactly data.size() bytes and adds no terminator, so a REG_SZ value can be stored
  // unterminated or with no bytes.
  static LONG Set(HKEY key, const char* name, DWORD type, const Bytes& data) {
    return RegSetValueEx(key, name, 0, type, data.data(), static_cast<DWORD>(data.size()));
  }

  // The stored value as read back exactly: type and bytes, or nullopt when missing.
  static std::optional<std::pair<DWORD, Bytes>> Get(HKEY key, const char* name) {
    // Asks for the size first, then reads into a buffer with eight spare bytes filled with 0xCD.
    // For a 5-byte value the buffer has 13 bytes, and data[5] must still be 0xCD after the read.
    // The spare bytes also keep the buffer non-empty for an empty value. Any error gives nullopt,
    // so a test that cares about the code calls RegQueryValueEx directly.
    DWORD type = 0, size = 0;
    if (RegQueryValueEx(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return {};
    Bytes data(size + 8, 0xCD);
    DWORD got = static_cast<DWORD>(data.size());
    if (RegQueryValueEx(key, name, nullptr, &type, data.data(), &got) != ERROR_SUCCESS) return {};
    EXPECT_EQ(got, size);
    EXPECT_EQ(data[size], 0xCD) << "nothing may be added after the stored bytes";
    data.resize(got);
    return std::make_pair(type, data);
  }

  fs::path home_;
  // As a member it is built before SetUp overwrites the variable and destroyed after TearDown, so
  // the value from outside the test is what gets restored.
  SavedEnv savedHome_{"LAYVANE_HOME"};
};

TEST_F(RegistryTest, KeyAndValueNamesIgnoreCase) {
  DWORD disposition = 0;
  HKEY a = Create(HKEY_CURRENT_USER, "Software\\VORNIX\\Quelvor 06", KEY_ALL_ACCESS, &disposition);
  EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
  // Differs from the first path in case and in its trailing backslash, and must still open the
  // same key.
  HKEY b = Create(HKEY_CURRENT_USER, "software\\Vornix\\QUELVOR 06\\", KEY_ALL_ACCESS, &disposition);
  EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);

  ASSERT_EQ(Set(a, "Metric", REG_BINARY, {1}), ERROR_SUCCESS);
  ASSERT_EQ(Set(b, "METRIC", REG_BINARY, {0}), ERROR_SUCCESS);  // the same value, overwritten
  EXPECT_EQ(Get(a, "metric"), std::make_pair(DWORD{REG_BINARY}, Bytes{0}));

  // One value, keeping the spelling it was created with; one key under "Software".
  char name[64];
  DWORD nameLength = sizeof name;
  ASSERT_EQ(RegEnumValue(a, 0, name, &nameLength, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  EXPECT_STREQ(name, "Metric");
  // The length is both input and output: the previous call left the name's length in it, so the
  // full capacity has to be set again.
  nameLength = sizeof name;
  EXPECT_EQ(RegEnumValue(a, 1, name, &nameLength, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
  HKEY software = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "SOFTWARE", 0, KEY_READ, &software), ERROR_SUCCESS);
  ASSERT_EQ(RegEnumKey(software, 0, name, sizeof name), ERROR_SUCCESS);
  EXPECT_STREQ(name, "VORNIX");
  EXPECT_EQ(RegEnumKey(software, 1, name, sizeof name), ERROR_NO_MORE_ITEMS);

  for (HKEY k : {a, b, software}) EXPECT_EQ(RegCloseKey(k), ERROR_SUCCESS);
}

TEST_F(RegistryTest, SubKeysEnumerateInCaseInsensitiveOrder) {
  HKEY parent = Create(HKEY_LOCAL_MACHINE, "Software\\Vornix\\Courses");
  // Windows compares upper-cased names, so '_' sorts after the letters.
  for (const char* name : {"gamma", "_last", "Beta", "alpha", "{01}", "delta"}) {
    HKEY k = Create(parent, name);
    RegCloseKey(k);
  }
  std::vector<std::string> seen;
  char name[256];
  DWORD i = 0;
  for (; RegEnumKey(parent, i, name, sizeof name) == ERROR_SUCCESS; ++i) seen.emplace_back(name);
  // The order of "_last" tells the two ways of folding case apart: '_' is 0x5F, above 'Z' (0x5A)
  // but below 'a' (0x61). Comparing lower-cased names would put it first. '{' is 0x7B and sorts
  // last either way.
  EXPECT_EQ(seen, (std::vector<std::string>{"alpha", "Beta", "delta", "gamma", "_last", "{01}"}));
  EXPECT_EQ(RegEnumKey(parent, i, name, sizeof name), ERROR_NO_MORE_ITEMS);

  // A buffer without room for the terminator is too small; the size it reports is unchanged.
  DWORD length = 5;  // "alpha" needs 6
  EXPECT_EQ(RegEnumKeyEx(parent, 0, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
  EXPECT_EQ(length, 5u);
  length = 6;
  EXPECT_EQ(RegEnumKeyEx(parent, 0, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  // On success the length leaves out the terminator: 6 went in as capacity and 5 came out for
  // "alpha".
  EXPECT_EQ(length, 5u);

  DWORD subKeys = 0, values = 0, longest = 0;
  ASSERT_EQ(RegQueryInfoKey(parent, nullptr, nullptr, nullptr, &subKeys, &longest, nullptr, &values,
                            nullptr, nullptr, nullptr, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(subKeys, 6u);
  EXPECT_EQ(values, 0u);
  // The longest name is also counted without its terminator; "alpha", "delta", "gamma" and "_last"
  // have five characters each.
  EXPECT_EQ(longest, 5u);
  RegCloseKey(parent);
}

TEST_F(RegistryTest, ValuesRoundTripByteForByteThroughTheFile) {
  struct Case {
    const char* name;
    DWORD type;
    Bytes data;
  };
  Bytes placement(44);
  // The product wraps modulo 256, so i = 7 gives 259, stored as 3. Because 37 is odd, the 44 bytes
  // are all different, and a swapped or dropped byte is noticed.
  for (size_t i = 0; i < placement.size(); ++i) placement[i] = static_cast<BYTE>(i * 37);
  // The rows pair types with data that does not suit them, such as a two-byte REG_DWORD or a
  // REG_SZ with a NUL inside, because the store must keep bytes and type as given and not
  // normalise them. Names need escaping too: one holds a quote, a backslash, an equals sign and a
  // newline. The nullptr name stands for the key's default value.
  const Case cases[] = {
      {"Name", REG_SZ, B(std::string_view("Lake\0", 5))},
      {"Unterminated", REG_SZ, Bytes(255, 'x')},
      {"EmbeddedNul", REG_SZ, B(std::string_view("a\0b\0", 4))},
      {"Empty", REG_SZ, {}},
      {"JustNul", REG_SZ, {0}},
      {"Latin1", REG_SZ, B(std::string_view("caf\xe9\0", 5))},
      {"Utf8", REG_SZ, B(std::string_view("Gr\xc3\xbc\xc3\x9f\0", 7))},
      {"Escapes", REG_SZ, B(std::string_view("C:\\Lyc \"q\"\n\t\r\x01\x7f;[x]\0", 20))},
      {"Metric", REG_BINARY, {1}},
      {"ViewPos", REG_BINARY, {0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0, 0, 0, 0}},
      {"Placement", REG_BINARY, placement},
      {"Count", REG_DWORD, {0x0a, 0, 0, 0x80}},
      {"ShortDword", REG_DWORD, {1, 2}},
      {"Expand", REG_EXPAND_SZ, B(std::string_view("%TEMP%\\x\0", 9))},
      {"Multi", REG_MULTI_SZ, B(std::string_view("a\0bc\0\0", 6))},
      {"Nothing", REG_NONE, {}},
      {"Odd type", 0x12345678, {9, 8, 7}},
      {"We\"ird\\ na=me\n", REG_SZ, B(std::string_view("v\0", 2))},
      {nullptr, REG_SZ, B(std::string_view("default\0", 8))},
  };
  HKEY key = Create(HKEY_CURRENT_USER, "Software\\Vornix\\Quelvor 06\\Layvane");
  for (const Case& c : cases) ASSERT_EQ(Set(key, c.name, c.type, c.data), ERROR_SUCCESS) << c.name;
  RegCloseKey(key);

  ResetRegistryForTests();  // what follows comes from the file alone
  key = Create(HKEY_CURRENT_USER, "Software\\Vornix\\Quelvor 06\\Layvane", KEY_READ);
  for (const Case& c : cases) {
    const char* label = c.name ? c.name : "(default)";
    EXPECT_EQ(Get(key, c.name), std::make_pair(c.type, c.data)) << label;
    // An empty value has no smaller buffer to try, and size() - 1 below would wrap round to a huge
    // capacity.
    if (c.data.empty()) continue;
    // Too small a buffer: ERROR_MORE_DATA with the size needed, and the type still given.
    Bytes small(c.data.size());
    DWORD size = static_cast<DWORD>(small.size() - 1), type = 0;
    EXPECT_EQ(RegQueryValueEx(key, c.name, nullptr, &type, small.data(), &size), ERROR_MORE_DATA) << label;
    EXPECT_EQ(size, c.data.size()) << label;
    EXPECT_EQ(type, c.type) << label;
  }
  RegCloseKey(key);
}

TEST_F(RegistryTest, ErrorsFollowWindows) {
  HKEY key = Create(HKEY_CURRENT_USER, "Software\\Vornix\\Libraries\\{A}");
  ASSERT_EQ(Set(key, "Name", REG_SZ, B(std::string_view("Lib\0", 4))), ERROR_SUCCESS);

  HKEY missing = nullptr;
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Nobody", 0, KEY_READ, &missing), ERROR_FILE_NOT_FOUND);
  DWORD size = 0;
  EXPECT_EQ(RegQueryValueEx(key, "Missing", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
  BYTE byte = 0;
  // A data buffer without a size pointer gives no capacity to respect, so the call is refused even
  // though the value exists.
  EXPECT_EQ(RegQueryValueEx(key, "Name", nullptr, nullptr, &byte, nullptr), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegDeleteValue(key, "Missing"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegCloseKey(reinterpret_cast<HKEY>(std::uintptr_t{0x1234})), ERROR_INVALID_HANDLE);

  // A key opened for reading refuses changes.
  HKEY readOnly = nullptr;
  // The key was created as {A}; opening it as {a} gives a second handle to the same key, this one
  // with read access only.
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Vornix\\Libraries\\{a}", 0, KEY_READ, &readOnly),
            ERROR_SUCCESS);
  EXPECT_EQ(Set(readOnly, "Name", REG_SZ, {0}), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteValue(readOnly, "Name"), ERROR_ACCESS_DENIED);
  EXPECT_TRUE(Get(readOnly, "Name").has_value());
  HKEY sub = nullptr;
  EXPECT_EQ(RegCreateKeyEx(readOnly, "New", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub, nullptr),
            ERROR_ACCESS_DENIED);
  std::string tooDeep;
  // Builds a path of 600 one-letter keys, which exceeds the nesting the registry accepts. The next
  // check uses a single name of 256 characters, which is too long by itself.
  for (int i = 0; i < 600; ++i) tooDeep += "k\\";
  EXPECT_EQ(RegCreateKeyEx(key, tooDeep.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub, nullptr),
            ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegCreateKeyEx(key, std::string(256, 'n').c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                           &sub, nullptr),
            ERROR_INVALID_PARAMETER);

  // A key with sub-keys is not deleted; a leaf is, and handles to it then report the deletion.
  HKEY libraries = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Vornix", 0, KEY_ALL_ACCESS, &libraries), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKey(libraries, "Libraries"), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteKey(libraries, "Libraries\\{B}"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegDeleteKey(libraries, "LIBRARIES\\{a}"), ERROR_SUCCESS);
  // The key was deleted through another handle under a differently spelled path, yet this handle
  // learns of it and says ERROR_KEY_DELETED, not that the value is missing.
  EXPECT_EQ(RegQueryValueEx(key, "Name", nullptr, nullptr, nullptr, &size), ERROR_KEY_DELETED);
  EXPECT_EQ(Set(key, "Name", REG_SZ, {0}), ERROR_KEY_DELETED);
  // Refused a few lines earlier; it works now because its only sub-key is gone.
  EXPECT_EQ(RegDeleteKey(libraries, "Libraries"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, ""), ERROR_ACCESS_DENIED);

  // Handles to deleted keys stay valid for closing and still have to be closed. Closing one a
  // second time is an error, as the next check shows.
  for (HKEY k : {key, readOnly, libraries}) EXPECT_EQ(RegCloseKey(k), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
}

TEST_F(RegistryTest, HivesAreReadableTextInTheirOwnFiles) {
  HKEY user = Create(HKEY_CURRENT_USER, "Software\\Vornix\\Quelvor 06\\Layvane");
  ASSERT_EQ(Set(user, "Name", REG_SZ, B(std::string_view("Lake\0", 5))), ERROR_SUCCESS);
  ASSERT_EQ(Set(user, "Count", REG_DWORD, {10, 0, 0, 0}), ERROR_SUCCESS);
  ASSERT_EQ(Set(user, "Metric", REG_BINARY, {1}), ERROR_SUCCESS);
  HKEY machine = Create(HKEY_LOCAL_MACHINE, "Software\\Vornix\\Quelvor 06");
  ASSERT_EQ(Set(machine, "Install Dir", REG_SZ, B(std::string_view("/opt/x\0", 7))), ERROR_SUCCESS);

  EXPECT_EQ(RegistryHivePath(HKEY_CURRENT_USER), UserHive().string());
  EXPECT_TRUE(RegistryHiveWritable(HKEY_LOCAL_MACHINE));
  // The keys are still open here, so the text has to reach the file as part of each change and not
  // when a key is closed.
  const std::string userText = ReadText(UserHive());
  // The values stand in the order they were set. The string's final NUL is not written out, and
  // the bytes 10, 0, 0, 0 are read as a little-endian number and printed as 0000000a.
  EXPECT_NE(userText.find("[HKEY_CURRENT_USER\\Software\\Vornix\\Quelvor 06\\Layvane]\n"
                          "\"Name\"=\"Lake\"\n"
                          "\"Count\"=dword:0000000a\n"
                          "\"Metric\"=hex:01\n"),
            std::string::npos)
      << userText;
  EXPECT_EQ(userText.find("Install Dir"), std::string::npos);
  EXPECT_NE(ReadText(home_ / "registry" / "machine.reg")
                .find("[HKEY_LOCAL_MACHINE\\Software\\Vornix\\Quelvor 06]\n\"Install Dir\"=\"/opt/x\"\n"),
            std::string::npos);
  RegCloseKey(user);
  RegCloseKey(machine);
}

TEST_F(RegistryTest, HandEditedExportStyleTextIsRead) {
  // Puts the liberties of a hand-edited file into one text: CRLF line ends, a comment, a root name
  // in lower case, a hex list continued after a backslash, and the same key listed twice. The
  // second section must add to the first and not replace it, so Blob and Flag are both expected.
  WriteText(UserHive(),
            "Layvane Registry Hive 1\r\n"
            "; edited by hand\r\n"
            "\r\n"
            "[hkey_current_user\\Software\\Vornix]\r\n"
            "\"Blob\"=hex:00,01,02,\\\r\n"
            "    03,04\r\n"
            "@=\"top\"\r\n"
            "[HKEY_CURRENT_USER\\Software\\Vornix]\r\n"
            "\"Flag\"=hex(4):01,00,00,00\r\n");
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Vornix", 0, KEY_READ, &key), ERROR_SUCCESS);
  EXPECT_EQ(Get(key, "Blob"), std::make_pair(DWORD{REG_BINARY}, Bytes{0, 1, 2, 3, 4}));
  // The text holds only the three letters; reading puts the terminator back, which makes four
  // bytes.
  EXPECT_EQ(Get(key, ""), std::make_pair(DWORD{REG_SZ}, B(std::string_view("top\0", 4))));
  // The number in hex(4) is the value type, and 4 is REG_DWORD, so this form is equivalent to
  // dword:00000001.
  EXPECT_EQ(Get(key, "Flag"), std::make_pair(DWORD{REG_DWORD}, Bytes{1, 0, 0, 0}));
  RegCloseKey(key);
}

// Runs without the fixture because it sets the location variables itself, and so it has to save
// each of them, HOME included. Only paths are asked for, so /h, /c, /d and /u need not exist.
TEST(RegistryLocation, FollowsLayvaneHomeThenXdgFolders) {
  SavedEnv home("LAYVANE_HOME"), config("XDG_CONFIG_HOME"), data("XDG_DATA_HOME"), user("HOME");
  struct Case {
    const char* layvaneHome;
    const char* xdgConfig;
    const char* xdgData;
    const char* expectedUser;
    const char* expectedMachine;
  };
  // LAYVANE_HOME wins and puts both hives in one registry folder. Without it, the user hive
  // follows the config folder and the machine hive the data folder, with defaults below HOME. A
  // relative XDG path is ignored in favour of the default.
  const Case cases[] = {
      {"/h", "/c", "/d", "/h/registry/user.reg", "/h/registry/machine.reg"},
      {nullptr, "/c", "/d", "/c/layvane/user.reg", "/d/layvane/machine.reg"},
      {nullptr, nullptr, nullptr, "/u/.config/layvane/user.reg", "/u/.local/share/layvane/machine.reg"},
      {"", "relative", "", "/u/.config/layvane/user.reg", "/u/.local/share/layvane/machine.reg"},
  };
  setenv("HOME", "/u", 1);
  for (const Case& c : cases) {
    auto put = [](const char* name, const char* value) {
      value ? setenv(name, value, 1) : unsetenv(name);
    };
    put("LAYVANE_HOME", c.layvaneHome);
    put("XDG_CONFIG_HOME", c.xdgConfig);
    put("XDG_DATA_HOME", c.xdgData);
    // Needed in each round, after the variables change, so that the paths are worked out from the
    // new values.
    ResetRegistryForTests();
    EXPECT_EQ(RegistryHivePath(HKEY_CURRENT_USER), c.expectedUser);
    EXPECT_EQ(RegistryHivePath(HKEY_LOCAL_MACHINE), c.expectedMachine);
  }
  ResetRegistryForTests();
}

TEST_F(RegistryTest, AFailedWriteChangesNothing) {
  HKEY key = Create(HKEY_CURRENT_USER, "Software\\Vornix");
  ASSERT_EQ(Set(key, "Kept", REG_DWORD, {1, 0, 0, 0}), ERROR_SUCCESS);
  const std::string before = ReadText(UserHive());

  // A folder where the new version would be written makes the write fail.
  const fs::path temp = home_ / "registry" / ("user.reg.tmp-" + std::to_string(getpid()));
  fs::create_directories(temp);
  EXPECT_EQ(Set(key, "Lost", REG_DWORD, {2, 0, 0, 0}), ERROR_CANTWRITE);
  EXPECT_EQ(RegDeleteValue(key, "Kept"), ERROR_CANTWRITE);
  // The change must be undone in memory as well as missing from the file, or a later successful
  // write would carry it to disk after its caller was told it failed.
  EXPECT_FALSE(Get(key, "Lost").has_value()) << "the refused change must not linger in memory";
  EXPECT_TRUE(Get(key, "Kept").has_value());
  EXPECT_EQ(ReadText(UserHive()), before);
  fs::remove(temp);
  RegCloseKey(key);

  // A hive whose folder cannot exist refuses every change.
  WriteText(home_ / "blocked", "x");
  setenv("LAYVANE_HOME", (home_ / "blocked").c_str(), 1);
  ResetRegistryForTests();
  EXPECT_FALSE(RegistryHiveWritable(HKEY_CURRENT_USER));
  EXPECT_NE(RegCreateKeyEx(HKEY_CURRENT_USER, "Software", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                           nullptr),
            ERROR_SUCCESS);
  EXPECT_NE(RegSetValueEx(HKEY_CURRENT_USER, "x", 0, REG_DWORD, reinterpret_cast<const BYTE*>("abcd"), 4),
            ERROR_SUCCESS);
  EXPECT_EQ(ReadText(home_ / "blocked"), "x");
}

TEST_F(RegistryTest, ChangesFromAnotherProcessAreSeen) {
  HKEY key = Create(HKEY_CURRENT_USER, "Software\\Vornix");
  ASSERT_EQ(Set(key, "Before", REG_DWORD, {1, 0, 0, 0}), ERROR_SUCCESS);
  ASSERT_FALSE(Get(key, "FromChild").has_value());  // this process now holds the hive in memory

  // The forked child starts with its own copy of the loaded hive, so its changes never touch the
  // parent's memory. The parent can learn of them only from the file.
  const pid_t child = RunChild([] {
    HKEY k = nullptr;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, "SOFTWARE\\VORNIX", 0, KEY_ALL_ACCESS, &k) != ERROR_SUCCESS) return false;
    const BYTE v[] = {7, 0, 0, 0};
    return RegSetValueEx(k, "FromChild", 0, REG_DWORD, v, 4) == ERROR_SUCCESS &&
           RegDeleteValue(k, "Before") == ERROR_SUCCESS && RegCloseKey(k) == ERROR_SUCCESS;
  });
  ASSERT_TRUE(ChildSucceeded(child));

  // Uses the handle opened before the child ran: it must show the added value and the removed one
  // without a reset or a reopen.
  EXPECT_EQ(Get(key, "FromChild"), std::make_pair(DWORD{REG_DWORD}, Bytes{7, 0, 0, 0}));
  EXPECT_FALSE(Get(key, "Before").has_value());
  RegCloseKey(key);
}

TEST_F(RegistryTest, ConcurrentWritersLoseNothing) {
  constexpr int kWriters = 4;
  constexpr int kValuesEach = 40;
  // Every writer opens the key itself and uses names and numbers of its own, so a lost update
  // appears as a missing value. Writer 7 ends with w7-39 = 7039.
  auto write = [](int writer) {
    HKEY k = nullptr;
    if (RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\Vornix\\Shared", 0, nullptr, 0, KEY_ALL_ACCESS,
                       nullptr, &k, nullptr) != ERROR_SUCCESS) {
      return false;
    }
    bool ok = true;
    for (int i = 0; i < kValuesEach; ++i) {
      const std::string name = "w" + std::to_string(writer) + "-" + std::to_string(i);
      const DWORD value = static_cast<DWORD>(writer * 1000 + i);
      // The &= does not short-circuit, so the remaining values are still written after one fails.
      ok &= RegSetValueEx(k, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4) ==
            ERROR_SUCCESS;
    }
    return RegCloseKey(k) == ERROR_SUCCESS && ok;
  };

  // Other processes and this process's own threads, all at once.
  std::vector<pid_t> children;
  // The children are forked before any thread starts. Forking later would copy only the calling
  // thread, and a lock held by another thread would stay locked in the child for good. Capturing w
  // by reference works because the child runs the function at once on its own copy.
  for (int w = 0; w < kWriters; ++w) children.push_back(RunChild([&] { return write(w); }));
  std::vector<std::thread> threads;
  // Holds char and not bool because vector<bool> packs its elements into shared bytes, and threads
  // setting neighbouring ones would race.
  std::vector<char> threadOk(kWriters, 0);
  for (int w = 0; w < kWriters; ++w) {
    // w is captured by value, since the loop changes it while the thread may still be starting.
    // Thread writers are numbered 4 to 7, after the processes 0 to 3.
    threads.emplace_back([&, w] { threadOk[w] = write(kWriters + w); });
  }
  for (std::thread& t : threads) t.join();
  for (pid_t c : children) EXPECT_TRUE(ChildSucceeded(c));
  for (char ok : threadOk) EXPECT_TRUE(ok);

  // Forces the check to read the file, so values that survived only in this process's memory do
  // not count.
  ResetRegistryForTests();
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Vornix\\Shared", 0, KEY_READ, &key), ERROR_SUCCESS);
  DWORD values = 0;
  ASSERT_EQ(RegQueryInfoKey(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr,
                            nullptr, nullptr, nullptr),
            ERROR_SUCCESS);
  // Two groups of 4 writers with 40 values each make 320. The loop below then checks every name
  // and its number.
  EXPECT_EQ(values, 2u * kWriters * kValuesEach);
  for (int w = 0; w < 2 * kWriters; ++w) {
    for (int i = 0; i < kValuesEach; ++i) {
      const std::string name = "w" + std::to_string(w) + "-" + std::to_string(i);
      const DWORD value = static_cast<DWORD>(w * 1000 + i);
      EXPECT_EQ(Get(key, name.c_str()),
                std::make_pair(DWORD{REG_DWORD}, Bytes(reinterpret_cast<const BYTE*>(&value),
                                                       reinterpret_cast<const BYTE*>(&value) + 4)))
          << name;
    }
  }
  RegCloseKey(key);
}

TEST_F(RegistryTest, DamagedHiveIsReportedAndKeptAside) {
  // Each text breaks one rule: a missing header, a value before any key, a bad hex digit, a
  // continuation with nothing after it, an open quote, a dword without eight digits, an oversized
  // type, the wrong root, an empty path part, an unclosed bracket and an unknown escape.
  const char* const damaged[] = {
      "not a hive at all\n",
      "Layvane Registry Hive 1\n\"Orphan\"=dword:00000001\n",
      "Layvane Registry Hive 1\n[HKEY_CURRENT_USER\\A]\n\"x\"=hex:0g\n",
      "Layvane Registry Hive 1\n[HKEY_CURRENT_USER\\A]\n\"x\"=hex:01,\\\n",
      "Layvane Registry Hive 1\n[HKEY_CURRENT_USER\\A]\n\"x\"=\"unterminated\n",
      "Layvane Registry Hive 1\n[HKEY_CURRENT_USER\\A]\n\"x\"=dword:1\n",
      "Layvane Registry Hive 1\n[HKEY_CURRENT_USER\\A]\n\"x\"=hex(123456789):00\n",
      "Layvane Registry Hive 1\n[HKEY_LOCAL_MACHINE\\A]\n",
      "Layvane Registry Hive 1\n[HKEY_CURRENT_USER\\\\A]\n",
      "Layvane Registry Hive 1\n[HKEY_CURRENT_USER\\A\n",
      "Layvane Registry Hive 1\n[HKEY_CURRENT_USER\\A]\n\"x\"=\"a\\q\"\n",
  };
  // Nests 600 keys, the depth RegCreateKeyEx refuses, so a file cannot bring in what the calls
  // would not create.
  std::string deep = "Layvane Registry Hive 1\n[HKEY_CURRENT_USER";
  for (int i = 0; i < 600; ++i) deep += "\\k";
  deep += "]\n";
  std::vector<std::string> texts(std::begin(damaged), std::end(damaged));
  texts.push_back(deep);
  for (const std::string& text : texts) {
    SCOPED_TRACE(text.substr(0, 120));
    ResetRegistryForTests();
    // Removes the copy set aside in the previous round, so that exactly one is expected below.
    fs::remove_all(home_ / "registry");
    WriteText(UserHive(), text);

    ClearRecordedMessageBoxes();
    ::testing::internal::CaptureStderr();
    HKEY key = nullptr;
    // This first access loads the hive. Most of the texts contain a section for A, yet it must not
    // be found: a damaged hive counts as empty and is not used in part.
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "A", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    const std::string printed = ::testing::internal::GetCapturedStderr();
    const auto boxes = RecordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u) << printed;
    EXPECT_NE(boxes[0].text.find("damaged"), std::string::npos) << boxes[0].text;
    EXPECT_NE(boxes[0].text.find(UserHive().string()), std::string::npos) << boxes[0].text;
    EXPECT_NE(printed.find(boxes[0].text), std::string::npos) << "headless, the report goes to stderr";

    // Kept byte for byte under another name, and reported only once.
    std::vector<fs::path> aside;
    for (const auto& entry : fs::directory_iterator(home_ / "registry")) {
      if (entry.path().filename().string().starts_with("user.reg.damaged-")) aside.push_back(entry.path());
    }
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadText(aside[0]), text);
    EXPECT_FALSE(fs::exists(UserHive()));

    ::testing::internal::CaptureStderr();
    // The next change starts a new user.reg from nothing. It must neither report the damage again
    // nor touch the copy that was set aside.
    key = Create(HKEY_CURRENT_USER, "A");
    EXPECT_EQ(Set(key, "x", REG_DWORD, {1, 0, 0, 0}), ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(RecordedMessageBoxes().size(), 1u);
    EXPECT_EQ(ReadText(aside[0]), text);
    EXPECT_TRUE(fs::exists(UserHive()));
  }
}

}  // namespace

#include "platform/rc/RcCompiler.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

#include "platform/win32/ResourceTemplates.h"

namespace {

// ---- names the scripts may use without defining them ----

struct NamedValue {
  const char* name;
  DWORD value;
};

constexpr NamedValue kBuiltinNames[] = {
    // window styles
    {"WS_OVERLAPPED", 0x00000000}, {"WS_POPUP", 0x80000000}, {"WS_CHILD", 0x40000000},
    {"WS_MINIMIZE", 0x20000000}, {"WS_VISIBLE", 0x10000000}, {"WS_DISABLED", 0x08000000},
    {"WS_CLIPSIBLINGS", 0x04000000}, {"WS_CLIPCHILDREN", 0x02000000},
    {"WS_MAXIMIZE", 0x01000000}, {"WS_CAPTION", 0x00C00000}, {"WS_BORDER", 0x00800000},
    {"WS_DLGFRAME", 0x00400000}, {"WS_VSCROLL", 0x00200000}, {"WS_HSCROLL", 0x00100000},
    {"WS_SYSMENU", 0x00080000}, {"WS_THICKFRAME", 0x00040000}, {"WS_GROUP", 0x00020000},
    {"WS_TABSTOP", 0x00010000}, {"WS_MINIMIZEBOX", 0x00020000},
    {"WS_MAXIMIZEBOX", 0x00010000},
    // extended window styles
    {"WS_EX_DLGMODALFRAME", 0x00000001}, {"WS_EX_NOPARENTNOTIFY", 0x00000004},
    {"WS_EX_TOPMOST", 0x00000008}, {"WS_EX_ACCEPTFILES", 0x00000010},
    {"WS_EX_TRANSPARENT", 0x00000020}, {"WS_EX_TOOLWINDOW", 0x00000080},
    {"WS_EX_WINDOWEDGE", 0x00000100}, {"WS_EX_CLIENTEDGE", 0x00000200},
    {"WS_EX_CONTEXTHELP", 0x00000400}, {"WS_EX_STATICEDGE", 0x00020000},
    {"WS_EX_CONTROLPARENT", 0x00010000}, {"WS_EX_APPWINDOW", 0x00040000},
    // dialog styles
    {"DS_ABSALIGN", 0x01}, {"DS_SYSMODAL", 0x02}, {"DS_LOCALEDIT", 0x20}, {"DS_SETFONT", 0x40},
    {"DS_MODALFRAME", 0x80}, {"DS_NOIDLEMSG", 0x100}, {"DS_SETFOREGROUND", 0x200},
    {"DS_3DLOOK", 0x0004}, {"DS_FIXEDSYS", 0x0008}, {"DS_NOFAILCREATE", 0x0010},
    {"DS_CONTROL", 0x0400}, {"DS_CENTER", 0x0800}, {"DS_CENTERMOUSE", 0x1000},
    {"DS_CONTEXTHELP", 0x2000}, {"DS_SHELLFONT", 0x48},
    // buttons
    {"BS_PUSHBUTTON", 0x0}, {"BS_DEFPUSHBUTTON", 0x1}, {"BS_CHECKBOX", 0x2},
    {"BS_AUTOCHECKBOX", 0x3}, {"BS_RADIOBUTTON", 0x4}, {"BS_3STATE", 0x5},
    {"BS_AUTO3STATE", 0x6}, {"BS_GROUPBOX", 0x7}, {"BS_USERBUTTON", 0x8},
    {"BS_AUTORADIOBUTTON", 0x9}, {"BS_OWNERDRAW", 0xB}, {"BS_LEFTTEXT", 0x20},
    {"BS_TEXT", 0x0}, {"BS_ICON", 0x40}, {"BS_BITMAP", 0x80}, {"BS_LEFT", 0x100},
    {"BS_RIGHT", 0x200}, {"BS_CENTER", 0x300}, {"BS_TOP", 0x400}, {"BS_BOTTOM", 0x800},
    {"BS_VCENTER", 0xC00}, {"BS_PUSHLIKE", 0x1000}, {"BS_MULTILINE", 0x2000},
    {"BS_NOTIFY", 0x4000}, {"BS_FLAT", 0x8000},
    // edit controls
    {"ES_LEFT", 0x0}, {"ES_CENTER", 0x1}, {"ES_RIGHT", 0x2}, {"ES_MULTILINE", 0x4},
    {"ES_UPPERCASE", 0x8}, {"ES_LOWERCASE", 0x10}, {"ES_PASSWORD", 0x20},
    {"ES_AUTOVSCROLL", 0x40}, {"ES_AUTOHSCROLL", 0x80}, {"ES_NOHIDESEL", 0x100},
    {"ES_OEMCONVERT", 0x400}, {"ES_READONLY", 0x800}, {"ES_WANTRETURN", 0x1000},
    {"ES_NUMBER", 0x2000},
    // static controls
    {"SS_LEFT", 0x0}, {"SS_CENTER", 0x1}, {"SS_RIGHT", 0x2}, {"SS_ICON", 0x3},
    {"SS_BLACKRECT", 0x4}, {"SS_GRAYRECT", 0x5}, {"SS_WHITERECT", 0x6},
    {"SS_BLACKFRAME", 0x7}, {"SS_GRAYFRAME", 0x8}, {"SS_WHITEFRAME", 0x9},
    {"SS_SIMPLE", 0xB}, {"SS_LEFTNOWORDWRAP", 0xC}, {"SS_OWNERDRAW", 0xD},
    {"SS_BITMAP", 0xE}, {"SS_ETCHEDHORZ", 0x10}, {"SS_ETCHEDVERT", 0x11},
    {"SS_ETCHEDFRAME", 0x12}, {"SS_NOPREFIX", 0x80}, {"SS_NOTIFY", 0x100},
    {"SS_CENTERIMAGE", 0x200}, {"SS_SUNKEN", 0x1000},
    // combo boxes
    {"CBS_SIMPLE", 0x1}, {"CBS_DROPDOWN", 0x2}, {"CBS_DROPDOWNLIST", 0x3},
    {"CBS_OWNERDRAWFIXED", 0x10}, {"CBS_OWNERDRAWVARIABLE", 0x20}, {"CBS_AUTOHSCROLL", 0x40},
    {"CBS_OEMCONVERT", 0x80}, {"CBS_SORT", 0x100}, {"CBS_HASSTRINGS", 0x200},
    {"CBS_NOINTEGRALHEIGHT", 0x400}, {"CBS_DISABLENOSCROLL", 0x800},
    // list boxes
    {"LBS_NOTIFY", 0x1}, {"LBS_SORT", 0x2}, {"LBS_NOREDRAW", 0x4}, {"LBS_MULTIPLESEL", 0x8},
    {"LBS_OWNERDRAWFIXED", 0x10}, {"LBS_OWNERDRAWVARIABLE", 0x20}, {"LBS_HASSTRINGS", 0x40},
    {"LBS_USETABSTOPS", 0x80}, {"LBS_NOINTEGRALHEIGHT", 0x100},
    {"LBS_MULTICOLUMN", 0x200}, {"LBS_WANTKEYBOARDINPUT", 0x400},
    {"LBS_EXTENDEDSEL", 0x800}, {"LBS_DISABLENOSCROLL", 0x1000}, {"LBS_NOSEL", 0x4000},
    {"LBS_STANDARD", 0x00A00003},
    // scroll bars
    {"SBS_HORZ", 0x0}, {"SBS_VERT", 0x1},
    // track bars
    {"TBS_AUTOTICKS", 0x1}, {"TBS_VERT", 0x2}, {"TBS_HORZ", 0x0}, {"TBS_TOP", 0x4},
    {"TBS_BOTTOM", 0x0}, {"TBS_LEFT", 0x4}, {"TBS_RIGHT", 0x0}, {"TBS_BOTH", 0x8},
    {"TBS_NOTICKS", 0x10}, {"TBS_ENABLESELRANGE", 0x20}, {"TBS_FIXEDLENGTH", 0x40},
    {"TBS_NOTHUMB", 0x80}, {"TBS_TOOLTIPS", 0x100},
    // up-down controls
    {"UDS_WRAP", 0x1}, {"UDS_SETBUDDYINT", 0x2}, {"UDS_ALIGNRIGHT", 0x4},
    {"UDS_ALIGNLEFT", 0x8}, {"UDS_AUTOBUDDY", 0x10}, {"UDS_ARROWKEYS", 0x20},
    {"UDS_HORZ", 0x40}, {"UDS_NOTHOUSANDS", 0x80}, {"UDS_HOTTRACK", 0x100},
    // progress bars
    {"PBS_SMOOTH", 0x1}, {"PBS_VERTICAL", 0x4},
    // tab controls
    {"TCS_TABS", 0x0}, {"TCS_SINGLELINE", 0x0}, {"TCS_MULTILINE", 0x200},
    {"TCS_BUTTONS", 0x100}, {"TCS_FIXEDWIDTH", 0x400}, {"TCS_FOCUSNEVER", 0x8000},
    {"TCS_TOOLTIPS", 0x4000},
    // dialog command ids
    {"IDOK", 1}, {"IDCANCEL", 2}, {"IDABORT", 3}, {"IDRETRY", 4}, {"IDIGNORE", 5},
    {"IDYES", 6}, {"IDNO", 7}, {"IDHELP", 9}, {"IDC_STATIC", 0xFFFFFFFF},
    // languages
    {"LANG_NEUTRAL", 0}, {"LANG_ENGLISH", 9}, {"SUBLANG_NEUTRAL", 0}, {"SUBLANG_DEFAULT", 1},
    {"SUBLANG_ENGLISH_US", 1},
    // virtual keys
    {"VK_BACK", 0x08}, {"VK_TAB", 0x09}, {"VK_RETURN", 0x0D}, {"VK_SHIFT", 0x10},
    {"VK_CONTROL", 0x11}, {"VK_MENU", 0x12}, {"VK_PAUSE", 0x13}, {"VK_ESCAPE", 0x1B},
    {"VK_SPACE", 0x20}, {"VK_PRIOR", 0x21}, {"VK_NEXT", 0x22}, {"VK_END", 0x23},
    {"VK_HOME", 0x24}, {"VK_LEFT", 0x25}, {"VK_UP", 0x26}, {"VK_RIGHT", 0x27},
    {"VK_DOWN", 0x28}, {"VK_INSERT", 0x2D}, {"VK_DELETE", 0x2E}, {"VK_F1", 0x70},
    {"VK_F2", 0x71}, {"VK_F3", 0x72}, {"VK_F4", 0x73}, {"VK_F5", 0x74}, {"VK_F6", 0x75},
    {"VK_F7", 0x76}, {"VK_F8", 0x77}, {"VK_F9", 0x78}, {"VK_F10", 0x79}, {"VK_F11", 0x7A},
    {"VK_F12", 0x7B}, {"VK_ADD", 0x6B}, {"VK_SUBTRACT", 0x6D},
};

// Memory options of old scripts, accepted and ignored.
const std::set<std::string> kMemoryOptions = {"DISCARDABLE", "MOVEABLE", "PURE",  "IMPURE",
                                              "PRELOAD",     "LOADONCALL", "FIXED", "SHARED",
                                              "NONSHARED"};

constexpr DWORD kChildVisible = 0x40000000 | 0x10000000;
constexpr DWORD kTabStop = 0x00010000;
constexpr DWORD kGroup = 0x00020000;
constexpr DWORD kBorder = 0x00800000;

struct CompileError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// ---- tokens ----

enum class Tok { End, Name, Number, String, Punct };

struct Token {
  Tok kind = Tok::End;
  std::string text;  // name, decoded string, or punctuation
  DWORD number = 0;
  std::string file;
  int line = 0;
};

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

class Compiler {
 public:
  explicit Compiler(RcScript* out) : out_(out) {
    for (const NamedValue& v : kBuiltinNames) names_[v.name] = v.value;
  }

  void AddFile(const std::string& text, const std::string& path, int depth) {
    if (depth > 16) throw CompileError(path + ": includes nested too deeply");
    out_->files.push_back(path);
    Lex(text, path, depth);
  }

  void Parse() {
    pos_ = 0;
    while (Peek().kind != Tok::End) ParseTopLevel();
  }

 private:
  // ---- lexing and the preprocessor ----

  [[noreturn]] void FailAt(const std::string& file, int line, const std::string& why) {
    throw CompileError(file + ":" + std::to_string(line) + ": " + why);
  }

  static std::string Directory(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  }

  void Directive(const std::string& lineText, const std::string& file, int line, int depth) {
    std::istringstream in(lineText.substr(1));
    std::string word;
    in >> word;
    if (word == "include") {
      std::string rest;
      std::getline(in, rest);
      size_t a = rest.find('"');
      size_t b = a == std::string::npos ? a : rest.find('"', a + 1);
      if (a == std::string::npos || b == std::string::npos) {
        // System headers of other tool chains bring only names that are built in here.
        if (rest.find('<') != std::string::npos) return;
        FailAt(file, line, "#include needs a quoted file name");
      }
      std::string name = rest.substr(a + 1, b - a - 1);
      std::string full = name.size() && name[0] == '/' ? name : Directory(file) + name;
      std::ifstream f(full, std::ios::binary);
      if (!f) FailAt(file, line, "cannot open included file " + name);
      std::stringstream ss;
      ss << f.rdbuf();
      AddFile(ss.str(), full, depth + 1);
    } else if (word == "define") {
      std::string name;
      in >> name;
      if (name.empty()) FailAt(file, line, "#define without a name");
      std::string rest;
      std::getline(in, rest);
      std::vector<Token> saved;
      saved.swap(tokens_);
      // Only numeric definitions matter to a resource script; others are ignored.
      size_t savedPos = pos_;
      pos_ = 0;
      try {
        LexLine(rest, file, line);
        tokens_.push_back({Tok::End, "", 0, file, line});
        if (tokens_.size() > 1) {
          DWORD v = Expression();
          if (Peek().kind == Tok::End) names_[name] = v;
        }
      } catch (const CompileError&) {
      }
      pos_ = savedPos;
      tokens_.swap(saved);
    } else if (word == "undef") {
      std::string name;
      in >> name;
      names_.erase(name);
    } else if (word == "pragma") {
      // code pages and the like: nothing to do
    } else {
      FailAt(file, line, "unsupported directive #" + word);
    }
  }

  void Lex(const std::string& text, const std::string& file, int depth) {
    // Comments first, keeping line numbers.
    std::string clean;
    clean.reserve(text.size());
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
      char c = text[i];
      if (inString) {
        clean += c;
        if (c == '\\' && i + 1 < text.size()) {
          clean += text[++i];
        } else if (c == '"') {
          if (i + 1 < text.size() && text[i + 1] == '"') {
            clean += text[++i];
          } else {
            inString = false;
          }
        } else if (c == '\n') {
          inString = false;  // the lexer reports the unterminated text
        }
        continue;
      }
      if (c == '"') {
        inString = true;
        clean += c;
      } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
        while (i < text.size() && text[i] != '\n') ++i;
        clean += '\n';
      } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
        i += 2;
        while (i + 1 < text.size() && !(text[i] == '*' && text[i + 1] == '/')) {
          if (text[i] == '\n') clean += '\n';
          ++i;
        }
        ++i;
        clean += ' ';
      } else {
        clean += c;
      }
    }
    std::istringstream in(clean);
    std::string lineText;
    int line = 0;
    while (std::getline(in, lineText)) {
      ++line;
      if (!lineText.empty() && lineText.back() == '\r') lineText.pop_back();
      size_t first = lineText.find_first_not_of(" \t");
      if (first != std::string::npos && lineText[first] == '#') {
        Directive(lineText.substr(first), file, line, depth);
        continue;
      }
      LexLine(lineText, file, line);
    }
    if (depth == 0) tokens_.push_back({Tok::End, "", 0, file, line});
  }

  void LexLine(const std::string& s, const std::string& file, int line) {
    size_t i = 0;
    while (i < s.size()) {
      char c = s[i];
      if (std::isspace(static_cast<unsigned char>(c))) {
        ++i;
      } else if (c == '"') {
        tokens_.push_back({Tok::String, LexString(s, &i, file, line), 0, file, line});
      } else if (std::isdigit(static_cast<unsigned char>(c))) {
        size_t start = i;
        while (i < s.size() && std::isalnum(static_cast<unsigned char>(s[i]))) ++i;
        std::string digits = s.substr(start, i - start);
        while (!digits.empty() && (digits.back() == 'L' || digits.back() == 'l' ||
                                   digits.back() == 'U' || digits.back() == 'u'))
          digits.pop_back();
        char* end = nullptr;
        unsigned long v = std::strtoul(digits.c_str(), &end, 0);
        if (digits.empty() || *end != '\0' || v > 0xFFFFFFFFul)
          FailAt(file, line, "bad number " + s.substr(start, i - start));
        tokens_.push_back({Tok::Number, digits, static_cast<DWORD>(v), file, line});
      } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
        size_t start = i;
        while (i < s.size() && (std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '_'))
          ++i;
        tokens_.push_back({Tok::Name, s.substr(start, i - start), 0, file, line});
      } else if (std::string(",|()+-{}~").find(c) != std::string::npos) {
        tokens_.push_back({Tok::Punct, std::string(1, c), 0, file, line});
        ++i;
      } else {
        FailAt(file, line, std::string("unexpected character '") + c + "'");
      }
    }
  }

  std::string LexString(const std::string& s, size_t* i, const std::string& file, int line) {
    std::string out;
    ++*i;  // opening quote
    while (*i < s.size()) {
      char c = s[(*i)++];
      if (c == '"') {
        if (*i < s.size() && s[*i] == '"') {
          out += '"';
          ++*i;
          continue;
        }
        return out;
      }
      if (c != '\\') {
        out += c;
        continue;
      }
      if (*i >= s.size()) break;
      char e = s[(*i)++];
      switch (e) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case 'a': out += '\a'; break;
        case '\\': out += '\\'; break;
        case '"': out += '"'; break;
        case '\'': out += '\''; break;
        case 'x': {
          unsigned v = 0;
          int n = 0;
          while (*i < s.size() && n < 2 && std::isxdigit(static_cast<unsigned char>(s[*i]))) {
            v = v * 16 + static_cast<unsigned>(std::stoi(std::string(1, s[*i]), nullptr, 16));
            ++*i;
            ++n;
          }
          if (n == 0) FailAt(file, line, "\\x without digits");
          out += static_cast<char>(v);
          break;
        }
        default:
          if (e >= '0' && e <= '7') {
            unsigned v = static_cast<unsigned>(e - '0');
            int n = 1;
            while (*i < s.size() && n < 3 && s[*i] >= '0' && s[*i] <= '7') {
              v = v * 8 + static_cast<unsigned>(s[(*i)++] - '0');
              ++n;
            }
            out += static_cast<char>(v & 0xFF);
          } else {
            FailAt(file, line, std::string("unknown escape \\") + e);
          }
      }
    }
    FailAt(file, line, "text without closing quote");
  }

  // ---- parsing helpers ----

  const Token& Peek(size_t ahead = 0) const {
    size_t p = pos_ + ahead;
    return p < tokens_.size() ? tokens_[p] : tokens_.back();
  }
  const Token& Next() {
    const Token& t = Peek();
    if (pos_ < tokens_.size() - 1) ++pos_;
    return t;
  }
  [[noreturn]] void Fail(const std::string& why) { FailAt(Peek().file, Peek().line, why); }

  bool IsPunct(const char* p, size_t ahead = 0) const {
    return Peek(ahead).kind == Tok::Punct && Peek(ahead).text == p;
  }
  bool IsWord(const char* w, size_t ahead = 0) const {
    return Peek(ahead).kind == Tok::Name && Upper(Peek(ahead).text) == w;
  }
  bool Accept(const char* p) {
    if (!IsPunct(p)) return false;
    Next();
    return true;
  }
  void Expect(const char* p) {
    if (!Accept(p)) Fail(std::string("expected '") + p + "'");
  }
  void ExpectBegin() {
    if (IsWord("BEGIN") || IsPunct("{")) {
      Next();
      return;
    }
    Fail("expected BEGIN");
  }
  bool AcceptEnd() {
    if (IsWord("END") || IsPunct("}")) {
      Next();
      return true;
    }
    return false;
  }
  bool AtEndOfBlock() const { return IsWord("END") || IsPunct("}"); }
  std::string ExpectString() {
    if (Peek().kind != Tok::String) Fail("expected a quoted text");
    std::string s = Next().text;
    // Adjacent texts join, so long messages can span lines.
    while (Peek().kind == Tok::String) s += Next().text;
    return s;
  }

  // Numeric expression: terms joined by |, + and -; NOT and ~ complement.
  DWORD Expression() {
    DWORD v = Term();
    for (;;) {
      if (Accept("|")) {
        v |= Term();
      } else if (Accept("+")) {
        v += Term();
      } else if (IsPunct("-") && Peek(1).kind != Tok::End) {
        Next();
        v -= Term();
      } else {
        return v;
      }
    }
  }
  DWORD Term() {
    if (Accept("(")) {
      DWORD v = Expression();
      Expect(")");
      return v;
    }
    if (Accept("-")) return static_cast<DWORD>(0u - Term());
    if (Accept("~")) return ~Term();
    if (IsWord("NOT")) {
      Next();
      return ~Term();
    }
    const Token& t = Peek();
    if (t.kind == Tok::Number) {
      Next();
      return t.number;
    }
    if (t.kind == Tok::Name) {
      auto it = names_.find(t.text);
      if (it == names_.end()) Fail("undefined name " + t.text);
      Next();
      return it->second;
    }
    Fail("expected a number or a name");
  }

  // A style: bits to set, and bits that NOT clears from the defaults.
  struct Style {
    DWORD set = 0;
    DWORD clear = 0;
    DWORD Apply(DWORD defaults) const { return (defaults | set) & ~clear; }
  };
  Style StyleExpression() {
    Style s;
    bool first = true;
    for (;;) {
      if (!first && !Accept("|")) break;
      first = false;
      if (IsWord("NOT")) {
        Next();
        s.clear |= Term();
      } else {
        s.set |= Term();
      }
    }
    s.set &= ~s.clear;
    return s;
  }

  short Coordinate() {
    DWORD v = Expression();
    auto sv = static_cast<int32_t>(v);
    if (sv < -32768 || sv > 32767) Fail("coordinate out of range");
    return static_cast<short>(sv);
  }

  unsigned ResourceId() {
    const Token& t = Peek();
    if (t.kind == Tok::Name && names_.find(t.text) == names_.end())
      Fail("resource name " + t.text + " is not defined as a number");
    DWORD v = Expression();
    if (v == 0 || v > 0xFFFF) Fail("resource id out of range");
    return v;
  }

  void SkipMemoryOptions() {
    while (Peek().kind == Tok::Name && kMemoryOptions.count(Upper(Peek().text))) Next();
  }

  void AddResource(const char* type, unsigned id, std::vector<BYTE> data, int line,
                   const std::string& file) {
    for (const RcResource& r : out_->resources)
      if (r.type == type && r.id == id)
        FailAt(file, line, std::string("duplicate ") + type + " " + std::to_string(id));
    out_->resources.push_back({type, id, std::move(data)});
  }

  // ---- statements ----

  void ParseTopLevel() {
    if (IsWord("LANGUAGE")) {
      Next();
      Expression();
      Expect(",");
      Expression();
      return;
    }
    if (IsWord("STRINGTABLE")) {
      Next();
      ParseStringTable();
      return;
    }
    std::string file = Peek().file;
    int line = Peek().line;
    unsigned id = ResourceId();
    if (Peek().kind != Tok::Name) Fail("expected a resource type");
    std::string type = Upper(Next().text);
    SkipMemoryOptions();
    if (type == "DIALOG" || type == "DIALOGEX") {
      AddResource("RT_DIALOG", id, BuildDialogTemplate(ParseDialog(type == "DIALOGEX")), line,
                  file);
    } else if (type == "MENU" || type == "MENUEX") {
      if (type == "MENUEX") Fail("MENUEX is not supported; use MENU");
      AddResource("RT_MENU", id, BuildMenuTemplate(ParseMenuBlock(0)), line, file);
    } else if (type == "ACCELERATORS") {
      AddResource("RT_ACCELERATOR", id, BuildAcceleratorTable(ParseAccelerators()), line, file);
    } else if (type == "DLGINIT") {
      AddResource("RT_DLGINIT", id, BuildDialogInit(ParseDialogInitBlock()), line, file);
    } else {
      Fail("unsupported resource type " + type);
    }
  }

  void ParseStringTable() {
    SkipMemoryOptions();
    while (IsWord("LANGUAGE") || IsWord("CHARACTERISTICS") || IsWord("VERSION")) {
      bool language = IsWord("LANGUAGE");
      Next();
      Expression();
      if (language) {
        Expect(",");
        Expression();
      }
    }
    ExpectBegin();
    while (!AcceptEnd()) {
      if (Peek().kind == Tok::End) Fail("STRINGTABLE without END");
      int line = Peek().line;
      std::string file = Peek().file;
      DWORD id = Expression();
      if (id > 0xFFFF) Fail("string id out of range");
      Accept(",");
      std::string text = ExpectString();
      if (!out_->strings.emplace(id, text).second)
        FailAt(file, line, "duplicate string id " + std::to_string(id));
    }
  }

  DialogTemplateInfo ParseDialog(bool extended) {
    DialogTemplateInfo d;
    d.x = Coordinate();
    Expect(",");
    d.y = Coordinate();
    Expect(",");
    d.cx = Coordinate();
    Expect(",");
    d.cy = Coordinate();
    if (extended && Accept(",")) d.helpId = Expression();
    DWORD style = 0x80000000 | 0x00C00000 | 0x00080000;  // popup, caption, system menu
    for (;;) {
      if (IsWord("STYLE")) {
        Next();
        style = StyleExpression().Apply(0);
      } else if (IsWord("EXSTYLE")) {
        Next();
        d.exStyle = Expression();
      } else if (IsWord("CAPTION")) {
        Next();
        d.caption = ExpectString();
      } else if (IsWord("FONT")) {
        Next();
        d.pointSize = static_cast<WORD>(Expression());
        Expect(",");
        d.typeface = ExpectString();
        d.weight = 400;
        if (Accept(",")) {
          d.weight = static_cast<WORD>(Expression());
          if (Accept(",")) {
            d.italic = static_cast<BYTE>(Expression());
            if (Accept(",")) d.charset = static_cast<BYTE>(Expression());
          }
        }
        style |= DS_SETFONT;
      } else if (IsWord("MENU")) {
        Next();
        d.menu.ordinal = static_cast<WORD>(ResourceId());
      } else if (IsWord("CLASS")) {
        Next();
        d.windowClass.name = ExpectString();
      } else if (IsWord("LANGUAGE")) {
        Next();
        Expression();
        Expect(",");
        Expression();
      } else if (IsWord("CHARACTERISTICS") || IsWord("VERSION")) {
        Next();
        Expression();
      } else {
        break;
      }
    }
    d.style = style;
    if (!d.typeface.empty()) d.style |= DS_SETFONT;
    ExpectBegin();
    while (!AcceptEnd()) {
      if (Peek().kind == Tok::End) Fail("dialog without END");
      d.items.push_back(ParseControl(extended));
    }
    return d;
  }

  struct ControlKind {
    const char* keyword;
    WORD classOrdinal;
    DWORD defaults;  // besides child and visible
    bool hasText;
  };

  DialogItemInfo ParseControl(bool extended) {
    static const ControlKind kKinds[] = {
        {"LTEXT", kDialogClassStatic, 0x0 | kGroup, true},
        {"RTEXT", kDialogClassStatic, 0x2 | kGroup, true},
        {"CTEXT", kDialogClassStatic, 0x1 | kGroup, true},
        {"PUSHBUTTON", kDialogClassButton, 0x0 | kTabStop, true},
        {"DEFPUSHBUTTON", kDialogClassButton, 0x1 | kTabStop, true},
        {"CHECKBOX", kDialogClassButton, 0x2 | kTabStop, true},
        {"AUTOCHECKBOX", kDialogClassButton, 0x3 | kTabStop, true},
        {"RADIOBUTTON", kDialogClassButton, 0x4, true},
        {"STATE3", kDialogClassButton, 0x5 | kTabStop, true},
        {"AUTO3STATE", kDialogClassButton, 0x6 | kTabStop, true},
        {"GROUPBOX", kDialogClassButton, 0x7, true},
        {"AUTORADIOBUTTON", kDialogClassButton, 0x9, true},
        {"EDITTEXT", kDialogClassEdit, 0x0 | kBorder | kTabStop, false},
        {"COMBOBOX", kDialogClassComboBox, 0x1 | kTabStop, false},
        {"LISTBOX", kDialogClassListBox, 0x1 | kBorder, false},
        {"SCROLLBAR", kDialogClassScrollBar, 0x0, false},
    };
    DialogItemInfo item;
    if (Peek().kind != Tok::Name) Fail("expected a control statement");
    std::string keyword = Upper(Next().text);
    if (keyword == "CONTROL") {
      item.text.name = ExpectString();
      Expect(",");
      item.id = Expression();
      Expect(",");
      if (Peek().kind == Tok::String) {
        std::string cls = ExpectString();
        static const NamedValue kClasses[] = {
            {"BUTTON", kDialogClassButton},       {"EDIT", kDialogClassEdit},
            {"STATIC", kDialogClassStatic},       {"LISTBOX", kDialogClassListBox},
            {"SCROLLBAR", kDialogClassScrollBar}, {"COMBOBOX", kDialogClassComboBox}};
        for (const NamedValue& c : kClasses)
          if (Upper(cls) == c.name) item.windowClass.ordinal = static_cast<WORD>(c.value);
        if (!item.windowClass.IsOrdinal()) item.windowClass.name = cls;
      } else if (Peek().kind == Tok::Name) {
        std::string cls = Upper(Next().text);
        static const NamedValue kClasses[] = {
            {"BUTTON", kDialogClassButton},       {"EDIT", kDialogClassEdit},
            {"STATIC", kDialogClassStatic},       {"LISTBOX", kDialogClassListBox},
            {"SCROLLBAR", kDialogClassScrollBar}, {"COMBOBOX", kDialogClassComboBox}};
        for (const NamedValue& c : kClasses)
          if (cls == c.name) item.windowClass.ordinal = static_cast<WORD>(c.value);
        if (!item.windowClass.IsOrdinal()) Fail("unknown control class " + cls);
      } else {
        Fail("expected a control class");
      }
      Expect(",");
      item.style = StyleExpression().Apply(kChildVisible);
      Expect(",");
      ReadRect(&item);
      if (Accept(",")) {
        item.exStyle = Expression();
        if (extended && Accept(",")) item.helpId = Expression();
      }
    } else {
      const ControlKind* kind = nullptr;
      for (const ControlKind& k : kKinds)
        if (keyword == k.keyword) kind = &k;
      if (!kind) Fail("unknown control statement " + keyword);
      if (kind->hasText) {
        item.text.name = ExpectString();
        Expect(",");
      }
      item.id = Expression();
      Expect(",");
      ReadRect(&item);
      item.windowClass.ordinal = kind->classOrdinal;
      Style style;
      if (Accept(",")) {
        style = StyleExpression();
        if (Accept(",")) {
          item.exStyle = Expression();
          if (extended && Accept(",")) item.helpId = Expression();
        }
      }
      item.style = style.Apply(kChildVisible | kind->defaults);
    }
    return item;
  }

  void ReadRect(DialogItemInfo* item) {
    item->x = Coordinate();
    Expect(",");
    item->y = Coordinate();
    Expect(",");
    item->cx = Coordinate();
    Expect(",");
    item->cy = Coordinate();
  }

  std::vector<MenuItemInfo> ParseMenuBlock(int depth) {
    if (depth > 16) Fail("menu nested too deeply");
    std::vector<MenuItemInfo> items;
    ExpectBegin();
    while (!AcceptEnd()) {
      if (Peek().kind == Tok::End) Fail("menu without END");
      MenuItemInfo item;
      if (IsWord("POPUP")) {
        Next();
        item.text = ExpectString();
        item.options = MF_POPUP;
        item.options |= MenuOptions();
        item.children = ParseMenuBlock(depth + 1);
      } else if (IsWord("MENUITEM")) {
        Next();
        if (IsWord("SEPARATOR")) {
          Next();
        } else {
          item.text = ExpectString();
          Expect(",");
          DWORD id = Expression();
          if (id == 0 || id > 0xFFFF) Fail("menu command id out of range");
          item.id = static_cast<WORD>(id);
          item.options = MenuOptions();
        }
      } else {
        Fail("expected POPUP or MENUITEM");
      }
      items.push_back(std::move(item));
    }
    if (items.empty()) Fail("empty menu block");
    return items;
  }

  WORD MenuOptions() {
    WORD options = 0;
    for (;;) {
      Accept(",");
      if (IsWord("GRAYED")) {
        options |= MF_GRAYED;
      } else if (IsWord("INACTIVE")) {
        options |= MF_DISABLED;
      } else if (IsWord("CHECKED")) {
        options |= MF_CHECKED;
      } else if (IsWord("MENUBREAK")) {
        options |= MF_MENUBREAK;
      } else if (IsWord("MENUBARBREAK")) {
        options |= MF_MENUBARBREAK;
      } else if (IsWord("HELP")) {
        options |= MF_HELP;
      } else {
        return options;
      }
      Next();
    }
  }

  std::vector<AcceleratorInfo> ParseAccelerators() {
    std::vector<AcceleratorInfo> entries;
    ExpectBegin();
    while (!AcceptEnd()) {
      if (Peek().kind == Tok::End) Fail("ACCELERATORS without END");
      AcceleratorInfo a;
      std::string keyText;
      bool keyIsText = Peek().kind == Tok::String;
      if (keyIsText) {
        keyText = ExpectString();
        if (keyText.empty() || keyText.size() > 2 || (keyText.size() == 2 && keyText[0] != '^'))
          Fail("accelerator key must be one character or ^ and a letter");
      } else {
        DWORD key = Expression();
        if (key > 0xFFFF) Fail("accelerator key out of range");
        a.key = static_cast<WORD>(key);
      }
      Expect(",");
      DWORD id = Expression();
      if (id > 0xFFFF) Fail("accelerator command out of range");
      a.command = static_cast<WORD>(id);
      bool ascii = false;
      while (Accept(",")) {
        if (IsWord("VIRTKEY")) a.flags |= FVIRTKEY;
        else if (IsWord("ASCII")) ascii = true;
        else if (IsWord("CONTROL")) a.flags |= FCONTROL;
        else if (IsWord("SHIFT")) a.flags |= FSHIFT;
        else if (IsWord("ALT")) a.flags |= FALT;
        else if (IsWord("NOINVERT")) a.flags |= FNOINVERT;
        else Fail("unknown accelerator option");
        Next();
      }
      if (ascii && (a.flags & FVIRTKEY)) Fail("accelerator both ASCII and VIRTKEY");
      if (keyIsText) {
        if (keyText[0] == '^') {
          if (a.flags & FVIRTKEY) Fail("^ keys are ASCII accelerators");
          char c = static_cast<char>(std::toupper(static_cast<unsigned char>(keyText[1])));
          if (c < 'A' || c > 'Z') Fail("^ must be followed by a letter");
          a.key = static_cast<WORD>(c - 'A' + 1);
        } else {
          unsigned char c = static_cast<unsigned char>(keyText[0]);
          // Virtual keys of letters are their capitals.
          if (a.flags & FVIRTKEY) c = static_cast<unsigned char>(std::toupper(c));
          a.key = c;
        }
      }
      entries.push_back(a);
    }
    if (entries.empty()) Fail("empty accelerator table");
    return entries;
  }

  std::vector<DialogInitInfo> ParseDialogInitBlock() {
    std::vector<DialogInitInfo> records;
    ExpectBegin();
    while (!AcceptEnd()) {
      if (Peek().kind == Tok::End) Fail("DLGINIT without END");
      DWORD id = Expression();
      if (id == 0 || id > 0xFFFF) Fail("control id out of range");
      Expect(",");
      records.push_back({static_cast<WORD>(id), DLGINIT_ADDSTRING, ExpectString()});
    }
    return records;
  }

  RcScript* out_;
  std::map<std::string, DWORD> names_;
  std::vector<Token> tokens_;
  size_t pos_ = 0;
};

std::string CppString(const std::string& s) {
  std::string out = "\"";
  char buf[8];
  bool lastWasHex = false;
  for (unsigned char c : s) {
    bool hexDigit = std::isxdigit(c) != 0;
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20 || c >= 0x7F) {
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      out += buf;
      lastWasHex = true;
      continue;
    } else if (lastWasHex && hexDigit) {
      out += "\"\"";  // end the escape before a digit that would join it
      out += static_cast<char>(c);
    } else {
      out += static_cast<char>(c);
    }
    lastWasHex = false;
  }
  return out + "\"";
}

}  // namespace

bool CompileResourceText(const std::string& text, const std::string& path, RcScript* out,
                         std::string* error) {
  *out = {};
  try {
    Compiler c(out);
    c.AddFile(text, path, 0);
    c.Parse();
    return true;
  } catch (const CompileError& e) {
    if (error) *error = e.what();
    return false;
  }
}

bool CompileResourceScript(const std::string& path, RcScript* out, std::string* error) {
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    if (error) *error = path + ": cannot open";
    return false;
  }
  std::stringstream ss;
  ss << f.rdbuf();
  return CompileResourceText(ss.str(), path, out, error);
}

std::string EmitResourceSource(const RcScript& script, const std::string& moduleName,
                               const std::string& registerFunction) {
  std::ostringstream o;
  o << "// Generated by layvane_rc from the module's resource script; do not edit.\n"
    << "#include \"platform/win32/Resources.h\"\n\n"
    << "#include <cstddef>\n\n"
    << "HMODULE " << registerFunction << "();\n\n"
    << "namespace {\n\n";
  for (size_t i = 0; i < script.resources.size(); ++i) {
    const RcResource& r = script.resources[i];
    o << "// " << r.type << " " << r.id << "\n";
    o << "alignas(4) const unsigned char kResource" << i << "[] = {";
    for (size_t b = 0; b < r.data.size(); ++b) {
      if (b % 16 == 0) o << "\n   ";
      char buf[8];
      std::snprintf(buf, sizeof buf, " 0x%02x,", r.data[b]);
      o << buf;
    }
    o << "\n};\n\n";
  }
  o << "const ResourceEntry kEntries[] = {\n";
  for (size_t i = 0; i < script.resources.size(); ++i) {
    const RcResource& r = script.resources[i];
    o << "    {" << CppString(r.type) << ", " << r.id << "u, kResource" << i << ", sizeof(kResource" << i
      << ")},\n";
  }
  for (const auto& [id, text] : script.strings) {
    o << "    {\"RT_STRING\", " << id << "u, " << CppString(text) << ", " << text.size() << "u},\n";
  }
  o << "};\n\n"
    << "// Registered when the library loads, so that searches by id find these resources\n"
    << "// before any code of the library runs.\n"
    << "const HMODULE kRegistered = " << registerFunction << "();\n\n"
    << "}  // namespace\n\n"
    << "HMODULE " << registerFunction << "() {\n"
    << "  static const HMODULE module = RegisterResourceModule(" << CppString(moduleName)
    << ", kEntries, sizeof(kEntries) / sizeof(kEntries[0]));\n"
    << "  (void)kRegistered;\n"
    << "  return module;\n"
    << "}\n";
  return o.str();
}

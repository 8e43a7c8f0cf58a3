/*
 * Feeds short resource scripts to the compiler as text and checks what comes out. Strings are
 * looked up directly in the compiled map. Dialogs, menus, accelerators and init lists are read
 * back through the parsers of ResourceTemplates.h, so those tests hold the compiler and the
 * parsers to one binary layout. Failing scripts are matched against part of their message, and the
 * emitted C++ against fragments of its text.
 */
#include <gtest/gtest.h>

#include "platform/rc/RcCompiler.h"
#include "platform/win32/ResourceTemplates.h"

namespace {

// Matches type as well as id, since a dialog and a menu may share a number. The pointer leads into
// s.resources, so it holds only while that script lives and its vector is unchanged. An absent
// resource gives null, which the callers assert on before use.
const RcResource* Find(const RcScript& s, const std::string& type, unsigned id) {
  for (const RcResource& r : s.resources)
    if (r.type == type && r.id == id) return &r;
  return nullptr;
}

// Uses EXPECT because gtest's ASSERT macros need a function returning void. After a failed compile
// the test therefore goes on with whatever the script holds, and a missing string id then throws
// from at().
RcScript CompileOk(const std::string& text) {
  RcScript s;
  std::string error;
  EXPECT_TRUE(CompileResourceText(text, "test.rc", &s, &error)) << error;
  return s;
}

TEST(RcCompiler, StringTableTextsAndEscapes) {
  // A raw string hands the backslashes to the compiler untouched, so \n here is two characters
  // that the compiler itself must turn into a newline. The script may not contain a closing
  // parenthesis directly followed by a quote, which would end the literal.
  RcScript s = CompileOk(R"(
#define IDS_UNITS 23000   // trailing comment
#define SQUARE(x) ((x) * (x))
#define _APS_NEXT_SYMED_VALUE 101L
#define NAME_TEXT "not a number"
/* block
   comment */
STRINGTABLE DISCARDABLE
BEGIN
    IDS_UNITS               "km/h"
    23001,                  "say ""hi""\tnow\n"
    IDS_UNITS + 2           "joined "
                            "text"
    59168                   "Wizard.\n\nContinue?"
    _APS_NEXT_SYMED_VALUE   "long suffix"
    24951                   "Disk Read Failed.  Pressing 'Cancel' will end the game"
END
)");
  EXPECT_EQ(s.strings.at(23000), "km/h");
  // Two quotes inside a text stand for one, and the comma after the id is optional.
  EXPECT_EQ(s.strings.at(23001), "say \"hi\"\tnow\n");
  // The id is computed, 23000 + 2, and the two literals on separate lines become one string.
  EXPECT_EQ(s.strings.at(23002), "joined text");
  EXPECT_EQ(s.strings.at(59168), "Wizard.\n\nContinue?");
  // The L suffix of 101L is dropped when the name is used as a number.
  EXPECT_EQ(s.strings.at(101), "long suffix");
  EXPECT_EQ(s.strings.at(24951), "Disk Read Failed.  Pressing 'Cancel' will end the game");
}

TEST(RcCompiler, DialogControlsGetTheirClassesAndDefaultStyles) {
  RcScript s = CompileOk(R"(
#define IDD_GRID 277
#define IDC_SPACING 1167
IDD_GRID DIALOGEX 0, 0, 186, 70
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Grid Settings"
FONT 8, "Sans Serif"
BEGIN
    LTEXT           "&Spacing:", IDC_STATIC, 7, 9, 40, 8
    EDITTEXT        IDC_SPACING, 50, 7, 40, 14, ES_AUTOHSCROLL | ES_NUMBER
    AUTORADIOBUTTON "Feet", 1168, 100, 7, 40, 10, WS_GROUP | WS_TABSTOP
    DEFPUSHBUTTON   "OK", IDOK, 129, 49, 50, 14
    PUSHBUTTON      "Hidden", 5, 0, 0, 1, 1, NOT WS_VISIBLE
    CONTROL         "", 1022, "msctls_trackbar32", TBS_AUTOTICKS | WS_TABSTOP, 7, 30, 100, 15
    CONTROL         "Check", 1169, "Button", BS_AUTOCHECKBOX | WS_TABSTOP, 7, 50, 60, 10
    COMBOBOX        1087, 7, 60, 80, 60, CBS_DROPDOWNLIST | WS_VSCROLL
END
)");
  const RcResource* r = Find(s, "RT_DIALOG", 277);
  ASSERT_NE(r, nullptr);
  // Parsing the bytes back checks alignment and field order too: a slip in one item would upset
  // those after it.
  auto d = ParseDialogTemplate(r->data.data(), r->data.size());
  ASSERT_TRUE(d);
  EXPECT_EQ(d->caption, "Grid Settings");
  // The STYLE line does not name DS_SETFONT; the FONT statement has to add it, because it tells a
  // reader that font data follows.
  EXPECT_TRUE(d->style & DS_SETFONT);
  EXPECT_EQ(d->typeface, "Sans Serif");
  ASSERT_EQ(d->items.size(), 8u);
  const auto& it = d->items;
  // IDC_STATIC is -1, which fills all 32 bits of an extended template's id.
  EXPECT_EQ(it[0].id, 0xFFFFFFFFu);
  EXPECT_EQ(it[0].windowClass.ordinal, kDialogClassStatic);
  EXPECT_EQ(it[0].text.name, "&Spacing:");
  EXPECT_EQ(it[1].windowClass.ordinal, kDialogClassEdit);
  // The script gives only 0x2080 (number, auto scroll); the EDITTEXT statement supplies the other
  // 0x50810000.
  EXPECT_EQ(it[1].style, 0x50812080u);  // child, visible, border, tab stop, number, auto scroll
  // The low four bits hold the button kind; 9 is the automatic radio button.
  EXPECT_EQ(it[2].style & 0xF, 0x9u);
  EXPECT_EQ(it[3].id, 1u);
  EXPECT_EQ(it[3].style & 0xF, 0x1u);  // default push button
  EXPECT_EQ(it[4].style & 0x10000000u, 0u);  // NOT took the visible bit away
  EXPECT_EQ(it[5].windowClass.name, "msctls_trackbar32");
  // A class written by name as "Button" is stored as the predefined ordinal, while the trackbar
  // class above keeps its name.
  EXPECT_EQ(it[6].windowClass.ordinal, kDialogClassButton);
  EXPECT_EQ(it[7].windowClass.ordinal, kDialogClassComboBox);
  EXPECT_EQ(it[7].style & 0xF, 0x3u);
  EXPECT_EQ(it[7].cy, 60);
}

TEST(RcCompiler, MenusAndAccelerators) {
  RcScript s = CompileOk(R"(
130 MENU
BEGIN
    POPUP "TerrainPopup"
    BEGIN
        MENUITEM "&Delete",                     32805
        MENUITEM SEPARATOR
        MENUITEM "&Properties...",              32809, GRAYED
    END
    POPUP "Zoom"
    BEGIN
        POPUP "Inner"
        BEGIN
            MENUITEM "In/Out\tZ",               32878
        END
    END
END
128 ACCELERATORS
BEGIN
    "2",            32931,  VIRTKEY, CONTROL, NOINVERT
    "z",            32878,  VIRTKEY, NOINVERT
    VK_DELETE,      32776,  VIRTKEY, NOINVERT
    VK_F1,          57669,  VIRTKEY, SHIFT, NOINVERT
    "^C",           7211
    "a",            7000,   ASCII
END
)");
  const RcResource* m = Find(s, "RT_MENU", 130);
  ASSERT_NE(m, nullptr);
  auto menu = ParseMenuTemplate(m->data.data(), m->data.size());
  ASSERT_TRUE(menu);
  ASSERT_EQ(menu->size(), 2u);
  EXPECT_EQ((*menu)[0].text, "TerrainPopup");
  // The separator counts as an item of its own, so the popup has three children.
  ASSERT_EQ((*menu)[0].children.size(), 3u);
  EXPECT_TRUE((*menu)[0].children[1].IsSeparator());
  // This is the last item of its popup, which the standard layout marks with an end flag. Exact
  // equality shows that the parser keeps that flag out of options.
  EXPECT_EQ((*menu)[0].children[2].options, MF_GRAYED);
  EXPECT_EQ((*menu)[1].children[0].children[0].text, "In/Out\tZ");

  const RcResource* a = Find(s, "RT_ACCELERATOR", 128);
  ASSERT_NE(a, nullptr);
  auto acc = ParseAcceleratorTable(a->data.data(), a->data.size());
  ASSERT_TRUE(acc);
  ASSERT_EQ(acc->size(), 6u);
  EXPECT_EQ((*acc)[0].key, '2');
  EXPECT_EQ((*acc)[0].flags, FVIRTKEY | FCONTROL | FNOINVERT);
  EXPECT_EQ((*acc)[1].key, 'Z');  // virtual keys of letters are capitals
  EXPECT_EQ((*acc)[2].key, 0x2E);
  EXPECT_EQ((*acc)[3].flags, FVIRTKEY | FSHIFT | FNOINVERT);
  EXPECT_EQ((*acc)[4].key, 3);  // ^C is control-C
  EXPECT_EQ((*acc)[4].flags, 0);
  // Without VIRTKEY the character keeps its case, whereas "z" with VIRTKEY became 'Z' above.
  EXPECT_EQ((*acc)[5].key, 'a');
}

TEST(RcCompiler, DialogInitLists) {
  RcScript s = CompileOk(R"(
286 DLGINIT
BEGIN
    1239, "1"
    1239, "2"
END
)");
  const RcResource* r = Find(s, "RT_DLGINIT", 286);
  ASSERT_NE(r, nullptr);
  auto init = ParseDialogInit(r->data.data(), r->data.size());
  ASSERT_TRUE(init);
  // Two lines for the same control stay two entries in script order; they are neither merged nor
  // refused as duplicates.
  ASSERT_EQ(init->size(), 2u);
  EXPECT_EQ((*init)[1].text, "2");
}

TEST(RcCompiler, ErrorsNameTheLine) {
  struct Case {
    const char* script;
    const char* message;
  };
  const Case cases[] = {
      {"STRINGTABLE\nBEGIN\n 1 \"a\"\n 1 \"b\"\nEND\n", "test.rc:4: duplicate string id 1"},
      {"\n\nIDD_MISSING DIALOG 0,0,1,1\nBEGIN\nEND\n", "test.rc:3: resource name IDD_MISSING"},
      {"STRINGTABLE\nBEGIN\n 1 \"open\nEND\n", "test.rc:3: text without closing quote"},
      {"5 MENU\nBEGIN\n POPUP \"x\"\n BEGIN\n MENUITEM \"a\", 1\n", "menu without END"},
      {"5 DIALOG 0,0,1,1\nBEGIN\n LTEXT \"a\", 1, 0, 0\nEND\n", "test.rc:4: expected ','"},
      {"5 DIALOG 0,0,1,1\nBEGIN\n LTEXT \"a\", IDC_NOPE, 0, 0, 1, 1\nEND\n",
       "undefined name IDC_NOPE"},
      {"5 BITMAP \"x.bmp\"\n", "unsupported resource type BITMAP"},
      {"#include \"no-such-file.h\"\n", "cannot open included file"},
      {"#if 1\n", "unsupported directive #if"},
      {"5 ACCELERATORS\nBEGIN\n \"ab\", 1\nEND\n", "accelerator key"},
      {"5 DIALOG 0,0,1,1\nBEGIN\nEND\n5 DIALOGEX 0,0,1,1\nBEGIN\nEND\n", "duplicate RT_DIALOG 5"},
  };
  for (const Case& c : cases) {
    RcScript s;
    std::string error;
    EXPECT_FALSE(CompileResourceText(c.script, "test.rc", &s, &error)) << c.script;
    EXPECT_NE(error.find(c.message), std::string::npos) << "got: " << error;
  }
}

TEST(RcCompiler, EmittedSourceRegistersEveryResource) {
  // The script's \xe9f is the byte E9 followed by the letter f, as its hex escape takes two
  // digits. The text is then 15 bytes long: 13 up to and including the last space, then those two.
  RcScript s = CompileOk("STRINGTABLE\nBEGIN\n 7 \"tab\\there \\\"q\\\" \\xe9f\"\nEND\n"
                         "9 ACCELERATORS\nBEGIN\n \"A\", 1, VIRTKEY\nEND\n");
  std::string src = EmitResourceSource(s, "language", "LanguageResourceModule");
  EXPECT_NE(src.find("{\"RT_ACCELERATOR\", 9u, kResource0, sizeof(kResource0)}"), std::string::npos);
  // The escape after \xe9 is closed so that "f" is not read as a further hex digit.
  EXPECT_NE(src.find("{\"RT_STRING\", 7u, \"tab\\there \\\"q\\\" \\xe9\"\"f\", 15u}"),
            std::string::npos)
      << src;
  EXPECT_NE(src.find("RegisterResourceModule(\"language\", kEntries"), std::string::npos);
}

}  // namespace

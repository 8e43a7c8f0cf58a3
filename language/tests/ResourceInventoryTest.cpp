// Every dialog, menu, accelerator table and dialog list the editor loads by id is in the
// library's resources with the listed controls, commands and keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "language/Language.h"
#include "platform/win32/ResourceTemplates.h"
#include "platform/win32/Resources.h"

namespace {

// Borrowed view of a resource's bytes, with nothing to free. Null data with size 0 means the
// resource was not found.
struct Blob {
  const void* data = nullptr;
  size_t size = 0;
};

// Looks up one resource by numeric id and type in the module that GetTxtInstance returns. A
// missing resource gives an empty Blob instead of a failure, so the caller decides how to report
// it; the dialog and menu inventories assert on the data before parsing.
Blob Load(unsigned id, LPCSTR type) {
  HMODULE module = GetTxtInstance();
  HRSRC found = FindResource(module, MAKEINTRESOURCE(id), type);
  if (!found) return {};
  return {LockResource(LoadResource(module, found)), SizeofResource(module, found)};
}

// Reduces a control's window class to the short code used in kDialogs. The standard controls are
// stored as ordinals and the common controls by class name, so the two forms are decoded
// separately. An unknown class gives "?", which no row of kDialogs contains, so such a control
// with an id makes the comparison fail.
std::string Kind(const DialogItemInfo& item) {
  if (item.windowClass.IsOrdinal()) {
    switch (item.windowClass.ordinal) {
      case kDialogClassButton: return "B";
      case kDialogClassEdit: return "E";
      case kDialogClassStatic: return "S";
      case kDialogClassListBox: return "L";
      case kDialogClassComboBox: return "C";
      default: return "?";
    }
  }
  // The lookup is by exact spelling, upper and lower case included. A template that uses another
  // common control needs an entry here as well as a code in kDialogs.
  static const std::map<std::string, std::string> kClasses = {
      {"msctls_trackbar32", "T"},
      {"msctls_updown32", "U"},
      {"msctls_progress32", "P"},
      {"SysTabControl32", "TAB"}};
  auto it = kClasses.find(item.windowClass.name);
  return it == kClasses.end() ? "?" : it->second;
}

// Expected content of one dialog. Each token in controls is a decimal id followed directly by a
// code from Kind: "1073B" is button 1073 and "1229TAB" is tab control 1229. Tokens are separated
// by spaces and may stand in any order.
struct DialogCase {
  unsigned id;
  const char* caption;
  const char* controls;  // id and kind of every control with an id
};

// Control ids are unique only within a dialog: 1073 is a button in dialog 149 and a progress bar
// in 165, and 1137 is a button in 207 but an edit box in 171. A control must therefore be looked
// up together with its dialog. A dialog is checked only if it has a row here.
const DialogCase kDialogs[] = {
    {149, "Object Properties", "1073B 1017S 1018S 1016T 1019S 1020S 1068S 1065E 1066U 1067S 1014B 1015B 1B 2B 1029B 1185B"},
    {150, "Smooth", "1B 2B 1021T 1029B"},
    {151, "Camera Properties", "1022T 1033S 1031T 1034S 1032T 1035S 1B 2B"},
    {152, "Structure Properties", "1194S 1027E 1024U 1195S 1028E 1025U 1037B 1154E 1155U 1B 2B 1029B"},
    {164, "Forest Tool", "1073B 1014B 1015B 1017S 1018S 1016T 1019S 1020S 1068S 1065E 1066U 1067S 1190S 1189S 1022T 1074S 2B 1029B"},
    {165, "Course Compiler", "1079B 1080B 1263B 1264B 1B 2B 1163B 1073P 1165L"},
    {170, "Shape Properties", "1087C 1084E 1085U 1B 2B 1000B 1001B 1089B 1147B 1148B"},
    {171, "Define Hole Information", "1B 1089E 1090U 1112B 1113B 1115B 1116B 1127S 1128S 1092S 1132S 1133S 1106B 1093S 1107B 1095S 1108B 1096S 1109B 1097S 1110B 1098S 1114S 1134S 1129E 1130U 1131B 1135B 1136S 1137E 1138U 1139B 1140B 1253T 1254S 1255S"},
    {188, "Sound Properties", "1124E 1125U 1122E 1123U 1000B 1001B 1089B 1147B 1148B 1120B 1146S 1145T 1B 2B"},
    {190, "Change Elevation", "1136E 1022T 1103B 1104B 1B 2B 1162S 1180S"},
    {191, "Path/Stream Properties", "1B 2B 1087C 1084E 1085U 1000B 1001B 1089B 1147B 1148B"},
    {207, "Flatten Land", "1137B 1104B 1138B 1139B 1B 2B"},
    {234, "Land Properties", "1087C 1167S 1168S 1173B 1B 2B"},
    {266, "Course Properties", "1158E 1159E 1192S 1157E 1193S 1156E 1166L 1B 2B"},
    {267, "New Course", "1158E 1159E 1192S 1157E 1193S 1156E 1B 1259B"},
    {268, "Optimize Detail", "1170T 1173T 1169B 1B 2B 1171S"},
    {274, "Sound Properties", "1B 2B 1174B 1177B 1175B 1178B 1165S 1124E 1125U 1186B 1166S 1122E 1123U 1187B 1000B 1001B 1089B 1147B 1148B 1120B 1179B 1146S 1145T 1188B 1180B 1176B"},
    {276, "Point Count Indicator", "1B 1163T 1164S"},
    {277, "Grid Settings", "1167E 1168B 1169B 1B 1191S"},
    {278, "Sky Picker Tool", "1B 2B 1199B 1200B 1201B 1202B 1196B 1197B 1198B 1205B 1204B"},
    {279, "Choose Panorama", "1B 2B 1265C"},
    {280, "Randomize Terrain", "1223B 1224B 1225B 1226B 1218B 1260B 1B 1271B 1270S 1269S 1220T 1267B 1268S 1266S 1222T"},
    {283, "Librarian", "1230S 1229TAB"},
    {284, "New Course Wizard", "1234C 1235B 1233B 1238B 1273S 1236S 1237S 1230S 1229TAB"},
    {286, "Layout Shape Export Utility", "1B 2B 1239C 1240S 1252B"},
    {287, "Layers", "1241B 1242B 1243B 1244B 1245B 1246B 1247B 1248B 1250B"},
    {288, "Course Location", "1B 1137B 1104B"},
    {289, "Begin Session", "1B 1257B 1258B 1256B"},
    {291, "Dialog", "1B 1272E"},
};

// Parses each listed template and compares its caption, its controls and its layout. The ASSERT
// checks leave the whole test at the first dialog that is missing or cannot be parsed, while the
// EXPECT checks go on, so one run can report differences in several dialogs.
TEST(ResourceInventory, EveryDialogHasExactlyItsControls) {
  for (const DialogCase& c : kDialogs) {
    // Adds the dialog id to each failure reported inside this round of the loop; the comparisons
    // of the caption and the control sets do not name the dialog themselves.
    SCOPED_TRACE(c.id);
    Blob blob = Load(c.id, RT_DIALOG);
    ASSERT_NE(blob.data, nullptr);
    std::string error;
    auto dialog = ParseDialogTemplate(blob.data, blob.size, &error);
    ASSERT_TRUE(dialog) << error;
    EXPECT_EQ(dialog->caption, c.caption);

    // A multiset ignores the order of the controls but counts repeats, so a control that appears
    // twice in the template does not match a single token.
    std::multiset<std::string> expected;
    std::istringstream in(c.controls);
    for (std::string token; in >> token;) expected.insert(token);
    std::multiset<std::string> actual;
    for (const DialogItemInfo& item : dialog->items) {
      // Without this skip a plain label would add the token "4294967295S" to the actual set, and
      // no row lists that.
      if (item.id == 0xFFFFFFFFu) continue;  // labels and group boxes without an id
      actual.insert(std::to_string(item.id) + Kind(item));
    }
    // Equality works in both directions: a listed control that is gone fails, and so does a new
    // control that has no token. A control that keeps its id but changes its class fails too,
    // because the code is part of the token.
    EXPECT_EQ(actual, expected);
    // Each template is laid out inside its own frame (a combo box's height includes its
    // drop-down list, which may reach beyond it).
    for (const DialogItemInfo& item : dialog->items) {
      // This second pass also covers the items without an id, which the first one skipped; a
      // failure shows them as 4294967295. A control that ends exactly at the frame's edge passes.
      // Combo boxes are excused from the height check only, not from this one.
      EXPECT_LE(item.x + item.cx, dialog->cx) << item.id;
      if (Kind(item) != "C") {
        EXPECT_LE(item.y + item.cy, dialog->cy) << item.id;
      }
    }
  }
}

// Compares texts exactly as the template stores them, with the mnemonic marks still in place.
// "Include &Trees && Bushes" appears on screen as "Include Trees & Bushes" with T as its access
// key. Spaces count as well: "Out of Bounds " must keep the one at its end.
TEST(ResourceInventory, DialogsCarryTheQuotedControlTexts) {
  struct TextCase {
    unsigned dialog;
    DWORD control;
    const char* text;
  };
  const TextCase cases[] = {
      {149, 1185, "&Use Default Height"}, {149, 1068, "Plus/Minus"},
      {150, 1, "&Done"},                  {150, 1029, "&Apply"},
      {164, 2, "&Done"},                  {165, 1, "Compile"},
      {165, 2, "Close"},                  {165, 1079, "Include &Trees && Bushes"},
      {165, 1263, "Reflections (this can take several hours to generate)"},
      {170, 1000, "I&nches"},             {170, 1148, "&Meters"},
      {171, 1, "&Close"},                 {171, 1115, "Out of Bounds "},
      {171, 1106, "Tournament (Gold):"},  {171, 1255, "50%"},
      {190, 1103, "Up"},                  {207, 1139, "Mi&nimum Height"},
      {234, 1173, "&Apply change to all objects of this type"},
      {267, 1, "Next"},                   {267, 1259, "Use the New Course Wizard"},
      {268, 1169, "&Include Children"},   {268, 1171, "60%"},
      {274, 1175, "Pl&ay"},               {274, 1188, "Apply Freq&uency to all"},
      {274, 1000, "&Inches"},             {274, 1001, "F&eet"},
      {276, 1, "&Close"},                 {277, 1191, "Meters"},
      {278, 1205, "&Fair"},               {280, 1, "Next"},
      {280, 1224, "Small Undulations"},   {280, 1271, "Change Area (Trends)"},
      {284, 1237, "Click on a hole and drag it to the New Course Wizard to add holes to your course."},
      {286, 1252, "Include shot path information"},
      {287, 1242, "Cart Path"},           {288, 1137, "Top radio position"},
      {289, 1, "Begin"},                  {289, 1258, "Open Previous Course"},
  };
  for (const TextCase& c : cases) {
    Blob blob = Load(c.dialog, RT_DIALOG);
    auto dialog = ParseDialogTemplate(blob.data, blob.size);
    ASSERT_TRUE(dialog) << c.dialog;
    // The id alone selects the item within the dialog, and the first match is taken. The value is
    // compared with DWORD ids, which is why the case holds a DWORD too.
    auto it = std::find_if(dialog->items.begin(), dialog->items.end(),
                           [&](const DialogItemInfo& item) { return item.id == c.control; });
    // Must stay fatal: the next line dereferences the iterator, which is not allowed for end().
    ASSERT_NE(it, dialog->items.end()) << c.dialog << "/" << c.control;
    EXPECT_EQ(it->text.name, c.text) << c.dialog << "/" << c.control;
  }
}

// The initial entries of a list are kept apart from the dialog template, in an RT_DLGINIT resource
// with the dialog's own id. Combo boxes 1234 in dialog 284 and 1239 in dialog 286 must each
// receive the 18 hole numbers.
TEST(ResourceInventory, DialogListsHoldTheHoleNumbers) {
  for (auto [dialog, control] : {std::pair{284u, 1234}, std::pair{286u, 1239}}) {
    Blob blob = Load(dialog, RT_DLGINIT);
    auto records = ParseDialogInit(blob.data, blob.size);
    ASSERT_TRUE(records) << dialog;
    ASSERT_EQ(records->size(), 18u);
    // Position decides the text: record 0 must hold "1" and record 17 must hold "18". Records in
    // another order fail even if all the numbers are there.
    for (size_t i = 0; i < records->size(); ++i) {
      EXPECT_EQ((*records)[i].controlId, control);
      EXPECT_EQ((*records)[i].text, std::to_string(i + 1));
    }
  }
}

// One command as a user reads it: the text has no mnemonic marks, and the shortcut is what follows
// the tab in the stored text. An empty shortcut means that the item shows none.
struct MenuEntry {
  unsigned id;
  const char* text;
  const char* shortcut;
};

// Popup titles and separators have no entry, because Flatten leaves them out before the
// comparison.
struct MenuCase {
  unsigned id;
  std::vector<MenuEntry> entries;  // commands in order, popups flattened
};

// The shortcuts are only the words displayed in the menu and are spelled as they are there, such
// as "Del", "Space Bar" or "Alt+Ctrl+D". The keys that work come from the accelerator table, which
// has its own test. Nothing compares the two lists, so a changed key has to be updated in both.
const MenuCase kMenus[] = {
    {128, {{57600, "New", "Ctrl+N"}, {57601, "Open", "Ctrl+O"}, {57603, "Save", "Ctrl+S"}, {57604, "Save As...", ""}, {32961, "Import .dvh File", ""}, {32909, "Course Properties...", ""}, {32926, "Course Info", ""}, {32774, "Compile Course...", ""}, {57616, "Recent File", ""}, {57665, "Exit", ""}, {57643, "Undo", "Ctrl+Z"}, {32776, "Delete", "Del"}, {32775, "Duplicate", "Ctrl+D"}, {32927, "Land Shapes", "Ctrl+A"}, {32928, "Hazards", "Ctrl+H"}, {32929, "Paths", "Ctrl+P"}, {32930, "Sounds", "Ctrl+U"}, {32931, "Objects", "Ctrl+2"}, {32932, "Structures", "Ctrl+3"}, {32904, "Drop Selected Shapes", "Insert"}, {32872, "Edit Tools", ""}, {32873, "Course Tools", ""}, {32874, "Window Tools", ""}, {32875, "Navigation Tools", ""}, {32901, "Status Bar", ""}, {32954, "Layers...", ""}, {32876, "Librarian...", "Shift+L"}, {32857, "Modeling Clay", "Shift+M"}, {32878, "In/Out", "Z"}, {32880, "Select", "Alt+Z"}, {32881, "Cancel", "Alt+Shift+Z"}, {32879, "Hand Scroll", "Shift+Z"}, {32882, "Left", "Left Arrow"}, {32883, "Right", "Right Arrow"}, {32884, "Up", "Up Arrow"}, {32885, "Down", "Down Arrow"}, {32917, "Center Camera", "Ctrl+C"}, {32946, "Auto Focus Camera", "Space Bar"}, {32937, "Use Metric", ""}, {32886, "Create Land Shape", "L"}, {32887, "Create Path", "P"}, {32888, "Create Hazard Area", "H"}, {32889, "Create Course Perimeter", "C"}, {32944, "Lasso", "O"}, {32902, "Rotate", "Ctrl+R"}, {32903, "Measure", "Ctrl+M"}, {32890, "Make a Hill", "Alt+Shift+H"}, {32891, "Make a Bunker", "Alt+Shift+B"}, {32892, "Make a Slope", "Alt+Shift+L"}, {32893, "Smooth an Area", "Alt+Shift+S"}, {32894, "Flatten an Area", "Alt+Shift+F"}, {32906, "Foresting Tool", "Shift+F"}, {32911, "Click-Click Object Tool", "Shift+O"}, {32896, "Hole Definition Tool", "D"}, {32940, "Sky Picker Tool", "Shift+S"}, {32942, "Panorama Properties", ""}, {32933, "Point Count Indicator", "Alt+Ctrl+D"}, {32934, "Grid Settings...", "Shift+G"}, {32938, "Repair Course...", ""}, {32897, "Float", ""}, {32898, "Maximize", ""}, {32899, "Camera", ""}, {32900, "Navigation", ""}, {57650, "Cascade", ""}, {32916, "Tile", ""}, {32848, "Contents", "F1"}, {57664, "About", ""}}},
    {130, {{32805, "Delete", ""}, {32921, "Delete with Children", ""}, {32807, "Use as a Shape", ""}, {32808, "Pick Up", ""}, {32919, "Pick Up With Children", ""}, {32924, "Optimize Detail...", ""}, {32809, "Properties...", ""}, {32810, "Delete", ""}, {32811, "Duplicate", ""}, {32814, "Drop", ""}, {32815, "Properties...", ""}, {32829, "Delete", ""}, {32830, "Duplicate", ""}, {32816, "Delete", ""}, {32817, "Duplicate", ""}, {32818, "Drop", ""}, {32819, "Properties...", ""}, {32831, "Delete", ""}, {32832, "Duplicate", ""}, {32820, "Delete", ""}, {32821, "Duplicate", ""}, {32833, "Delete", ""}, {32834, "Duplicate", ""}, {32822, "Delete", ""}, {32823, "Duplicate", ""}, {32824, "Play", ""}, {32825, "Stop", ""}, {32826, "Properties...", ""}, {32827, "Close Camera View", ""}, {32828, "Properties...", ""}, {32859, "Delete", ""}, {32860, "Duplicate", ""}, {32864, "Delete", ""}, {32867, "Properties...", ""}, {32920, "Create New Course Perimeter", ""}, {32922, "Delete", ""}, {32943, "Choose Sky Dome", ""}, {32942, "Choose Panorama", ""}}},
    {282, {{57603, "Save", "Ctrl+S"}, {32948, "Close Wizard", ""}, {57665, "Exit", ""}, {32959, "Show Toolbar", ""}, {32878, "In/Out", "Z"}, {32880, "Select", "Alt+Z"}, {32881, "Cancel", "Alt+Shift+Z"}}},
    {292, {{57600, "New", "Ctrl+N"}, {57601, "Open", "Ctrl+O"}, {57616, "Recent File", ""}, {57665, "Exit", ""}}},
};

// The item's text without mnemonic marks, and its shortcut after the tab.
void SplitMenuText(const std::string& text, std::string* label, std::string* shortcut) {
  // Collects the text without its marks first and splits it afterwards. For example,
  // "&New\tCtrl+N" becomes the label "New" and the shortcut "Ctrl+N".
  std::string plain;
  for (size_t i = 0; i < text.size(); ++i) {
    // A single '&' only marks the next letter and is dropped. In "&&" the first one fails this
    // test, the next line steps over it, and the second is copied, so "A && B" gives "A & B".
    if (text[i] == '&' && i + 1 < text.size() && text[i + 1] != '&') continue;
    if (text[i] == '&') ++i;
    plain += text[i];
  }
  // Without a tab, find gives npos: the label is then the whole text, and the shortcut must be set
  // to empty separately, since npos + 1 wraps to 0 and would copy the label into it.
  size_t tab = plain.find('\t');
  *label = plain.substr(0, tab);
  *shortcut = tab == std::string::npos ? "" : plain.substr(tab + 1);
}

// Walks the menu depth first and appends its commands in the order they appear on screen. The
// collected pointers refer to the caller's items, so the parsed menu must outlive the list and
// must not be changed while the list is in use.
void Flatten(const std::vector<MenuItemInfo>& items, std::vector<const MenuItemInfo*>* out) {
  for (const MenuItemInfo& item : items) {
    if (item.IsPopup()) {
      Flatten(item.children, out);
    } else if (!item.IsSeparator()) {
      out->push_back(&item);
    }
  }
}

// Compares each menu command by command, so a command moved to another place fails just as a
// removed one does. Moving a popup's border without changing the order of commands goes unnoticed,
// because the nesting is flattened away.
TEST(ResourceInventory, MenusHoldTheirCommandsInOrder) {
  for (const MenuCase& c : kMenus) {
    SCOPED_TRACE(c.id);
    Blob blob = Load(c.id, RT_MENU);
    ASSERT_NE(blob.data, nullptr);
    auto menu = ParseMenuTemplate(blob.data, blob.size);
    ASSERT_TRUE(menu);
    std::vector<const MenuItemInfo*> commands;
    Flatten(*menu, &commands);
    // The loop below uses the same index for both lists, so different lengths have to end the test
    // here.
    ASSERT_EQ(commands.size(), c.entries.size());
    for (size_t i = 0; i < commands.size(); ++i) {
      std::string label, shortcut;
      SplitMenuText(commands[i]->text, &label, &shortcut);
      EXPECT_EQ(commands[i]->id, c.entries[i].id) << i;
      EXPECT_EQ(label, c.entries[i].text) << c.entries[i].id;
      EXPECT_EQ(shortcut, c.entries[i].shortcut) << c.entries[i].id;
    }
  }
}

// Flattening menu 130 hides the texts of its popups, so they are checked here. The names at its
// top level identify the popups and are not commands; both their spelling and their order are
// fixed.
TEST(ResourceInventory, ContextMenusArePopupsSelectedByName) {
  Blob blob = Load(130, RT_MENU);
  auto menu = ParseMenuTemplate(blob.data, blob.size);
  ASSERT_TRUE(menu);
  const char* names[] = {"TerrainPopup",      "LayoutPopup",     "LayoutHandlePopup",
                         "PathPopup",         "PathHandlePopup", "HazardPopup",
                         "HazardHandlePopup", "SoundPopup",      "CameraPopup",
                         "CropHandlePopup",   "ObjectPopup",     "CropPopup",
                         "SkyDomePopup"};
  // Keeps names[i] within the array in the loop below.
  ASSERT_EQ(menu->size(), std::size(names));
  for (size_t i = 0; i < menu->size(); ++i) {
    EXPECT_TRUE((*menu)[i].IsPopup());
    EXPECT_EQ((*menu)[i].text, names[i]) << i;
  }
}

// Writes an accelerator as text, such as "Ctrl+Alt+D". The modifiers come out in the order Ctrl,
// Alt, Shift, the same order that NormalKey produces; if one of the two changes, the other has to
// follow or equal keys will no longer match.
std::string KeyName(const AcceleratorInfo& a) {
  // Keys whose virtual-key code is not the character they stand for. The names must match those in
  // the listed table, for example "Delete" rather than "Del".
  static const std::map<WORD, std::string> kKeys = {
      {0x2E, "Delete"}, {0x28, "Down"},   {0x2D, "Insert"}, {0x25, "Left"},
      {0x27, "Right"},  {0x20, "Space"},  {0x26, "Up"}};
  std::string name;
  if (a.flags & FCONTROL) name += "Ctrl+";
  if (a.flags & FALT) name += "Alt+";
  if (a.flags & FSHIFT) name += "Shift+";
  auto it = kKeys.find(a.key);
  if (it != kKeys.end()) {
    name += it->second;
  } else if (a.key >= 0x70 && a.key <= 0x7B) {
    // The codes of F1 to F12 are consecutive from 0x70, so 0x73 gives 0x73 - 0x70 + 1 = 4, that is
    // "F4".
    name += "F" + std::to_string(a.key - 0x70 + 1);
  } else {
    // For letters and digits the virtual-key code equals the upper-case ASCII code: 0x41 is "A"
    // and 0x32 is "2". Another kind of key needs an entry in kKeys first.
    name += static_cast<char>(a.key);
  }
  return name;
}

// Modifiers in one order, so that "Alt+Ctrl+D" and "Ctrl+Alt+D" meet.
std::string NormalKey(const std::string& text) {
  // Splits at the plus signs and takes the last part as the key: "Alt+Ctrl+D" gives Alt, Ctrl and
  // D, and comes back as "Ctrl+Alt+D". The text must not be empty, since back() needs at least one
  // part.
  std::vector<std::string> parts;
  std::stringstream in(text);
  for (std::string part; std::getline(in, part, '+');) parts.push_back(part);
  std::string key = parts.back();
  std::string name;
  // The searches end before the last part, so the key itself is not taken for a modifier. A
  // modifier spelled in another way than these three is left out of the result.
  for (const char* modifier : {"Ctrl", "Alt", "Shift"})
    if (std::find(parts.begin(), parts.end() - 1, modifier) != parts.end() - 1)
      name += std::string(modifier) + "+";
  return name + key;
}

// Compares the complete accelerator table with the list, regardless of order. An extra entry in
// the resource fails just as a missing one does.
TEST(ResourceInventory, AcceleratorTableHasEveryListedKey) {
  // One key may belong to two commands: "Ctrl+C" is listed for 32917 and for 7211, and "P" for
  // 32887 and for 78. The entries are therefore compared as pairs of command and key, and a map
  // from key to command would lose some of them.
  const std::pair<unsigned, const char*> listed[] = {
    {32931, "Ctrl+2"},
    {32932, "Ctrl+3"},
    {32927, "Ctrl+A"},
    {32962, "Ctrl+Alt+B"},
    {32891, "Alt+Shift+B"},
    {32889, "C"},
    {32917, "Ctrl+C"},
    {32914, "Shift+C"},
    {32918, "Ctrl+Shift+C"},
    {32896, "D"},
    {32775, "Ctrl+D"},
    {32960, "Alt+D"},
    {32933, "Ctrl+Alt+D"},
    {32910, "Shift+D"},
    {32945, "Ctrl+Alt+E"},
    {32906, "Shift+F"},
    {32894, "Alt+Shift+F"},
    {32935, "G"},
    {32934, "Shift+G"},
    {32888, "H"},
    {32928, "Ctrl+H"},
    {32963, "Ctrl+Alt+H"},
    {32908, "Shift+H"},
    {32890, "Alt+Shift+H"},
    {57667, "Ctrl+K"},
    {32886, "L"},
    {32876, "Shift+L"},
    {32892, "Alt+Shift+L"},
    {32903, "Ctrl+M"},
    {32926, "Ctrl+Alt+M"},
    {32857, "Shift+M"},
    {57600, "Ctrl+N"},
    {32944, "O"},
    {57601, "Ctrl+O"},
    {32911, "Shift+O"},
    {32887, "P"},
    {32929, "Ctrl+P"},
    {32902, "Ctrl+R"},
    {57603, "Ctrl+S"},
    {32940, "Shift+S"},
    {32913, "Ctrl+Shift+S"},
    {32893, "Alt+Shift+S"},
    {32925, "Ctrl+Alt+T"},
    {32930, "Ctrl+U"},
    {32776, "Delete"},
    {32885, "Down"},
    {32848, "F1"},
    {57669, "Shift+F1"},
    {32904, "Insert"},
    {32882, "Left"},
    {32883, "Right"},
    {32946, "Space"},
    {32884, "Up"},
    {32936, "Ctrl+Alt+W"},
    {32878, "Z"},
    {57643, "Ctrl+Z"},
    {32880, "Alt+Z"},
    {32879, "Shift+Z"},
    {32881, "Alt+Shift+Z"},
    {7201, "Ctrl+Alt+A"},
    {7211, "Ctrl+C"},
    {7202, "Ctrl+Alt+C"},
    {7203, "Ctrl+Alt+D"},
    {7212, "Ctrl+Alt+I"},
    {7108, "Ctrl+L"},
    {311, "M"},
    {7105, "Ctrl+M"},
    {7106, "Ctrl+O"},
    {78, "P"},
    {7104, "Ctrl+S"},
    {7210, "Ctrl+Alt+S"},
    {7200, "Ctrl+Alt+W"},
    {7206, "Ctrl+Alt+Z"},
    {7052, "Delete"},
    {7107, "Alt+F4"},
    {7053, "F5"},
    {7054, "F6"},
    {7055, "F7"},
    {7056, "F8"},
    {7057, "F9"},
    {7058, "F10"},
    {7059, "F11"},
    {7051, "F12"}
  };
  // The table has the same number as menu 128; the resource type keeps the two apart.
  Blob blob = Load(128, RT_ACCELERATOR);
  auto table = ParseAcceleratorTable(blob.data, blob.size);
  ASSERT_TRUE(table);
  std::multiset<std::pair<unsigned, std::string>> expected, actual;
  for (auto [command, key] : listed) expected.insert({command, NormalKey(key)});
  for (const AcceleratorInfo& a : *table) {
    // KeyName reads the key as a virtual-key code, which holds only with this flag. Without it the
    // value is a character code, and 0x2E would mean "." instead of Delete.
    EXPECT_TRUE(a.flags & FVIRTKEY);
    actual.insert({a.command, KeyName(a)});
  }
  EXPECT_EQ(actual, expected);
}

// Loads without the library's handle go through the framework's search chain.
TEST(ResourceInventory, FrameworkSearchFindsTheLibrary) {
  // One lookup for each of three resource types. The ids are ones that the tests above load
  // directly from the library, so a failure here points to the search and not to the resource.
  EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCE(268), RT_DIALOG), GetTxtInstance());
  EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCE(128), RT_ACCELERATOR), GetTxtInstance());
  EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCE(130), RT_MENU), GetTxtInstance());
  std::string text;
  // The text is compared only after a successful lookup; otherwise the failure would show an empty
  // text and hide the cause.
  ASSERT_TRUE(FindStringInResourceChain(24000, &text));
  EXPECT_EQ(text, "QUELVOR 06");
  CString loaded;
  ASSERT_TRUE(loaded.LoadString(59096));
  EXPECT_STREQ(loaded, "This operation is not undoable, would you like to save your file before proceeding?");
  // The library keeps no bitmaps: the splash bitmap is not among its resources.
  EXPECT_EQ(FindResource(GetTxtInstance(), MAKEINTRESOURCE(273), RT_BITMAP), nullptr);
}

}  // namespace

/*
 * Checks the builders and parsers for dialog, menu, accelerator and dialog-init templates against
 * each other. Templates are built from plain structs, parsed back and compared field by field, so
 * an error that builder and parser share would go unseen except where raw bytes or sizes are
 * checked. The later tests cut the built bytes short or alter them and expect the parsers to
 * return an empty optional. SampleDialog supplies the dialog for both kinds of test.
 */
#include <gtest/gtest.h>

#include "platform/win32/ResourceTemplates.h"

namespace {

// The three items cover the variants an item can take: a class given by ordinal or by name, with
// or without creation data. DS_SETFONT in the style is what makes the point size, weight and
// typeface part of the template.
DialogTemplateInfo SampleDialog() {
  DialogTemplateInfo d;
  d.style = 0x80C80000u | DS_SETFONT;
  d.x = 0;
  d.y = 0;
  d.cx = 200;
  d.cy = 100;
  d.caption = "Grid Settings";
  d.pointSize = 8;
  d.weight = 400;
  d.typeface = "Sans Serif";
  DialogItemInfo ok;
  ok.id = 1;
  ok.style = 0x50010001u;
  ok.x = 140;
  ok.y = 80;
  ok.cx = 50;
  ok.cy = 14;
  ok.windowClass.ordinal = kDialogClassButton;
  ok.text.name = "OK";
  DialogItemInfo slider;
  slider.id = 1022;
  slider.windowClass.name = "msctls_trackbar32";
  slider.text.name = "";  // odd lengths of text push the next item off alignment
  // Three bytes are not a multiple of four, so the builder has to pad before the next item and the
  // parser has to skip the same padding.
  slider.creationData = {1, 2, 3};
  DialogItemInfo label;
  // Uses all 32 bits of the id, which the extended template stores in full; the older item format
  // has room for only 16.
  label.id = 0xFFFFFFFFu;
  label.windowClass.ordinal = kDialogClassStatic;
  // The byte 0xE9 lies outside ASCII, so it shows that text survives the conversion to UTF-16 and
  // back.
  label.text.name = "Feet \xe9";
  d.items = {ok, slider, label};
  return d;
}

TEST(ResourceTemplates, DialogRoundTripsAndItemsAreAligned) {
  std::vector<BYTE> bytes = BuildDialogTemplate(SampleDialog());
  auto parsed = ParseDialogTemplate(bytes.data(), bytes.size());
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->caption, "Grid Settings");
  EXPECT_EQ(parsed->typeface, "Sans Serif");
  EXPECT_EQ(parsed->pointSize, 8);
  EXPECT_EQ(parsed->cx, 200);
  ASSERT_EQ(parsed->items.size(), 3u);
  EXPECT_EQ(parsed->items[0].id, 1u);
  EXPECT_EQ(parsed->items[0].text.name, "OK");
  EXPECT_EQ(parsed->items[0].windowClass.ordinal, kDialogClassButton);
  EXPECT_EQ(parsed->items[0].style, 0x50010001u);
  EXPECT_EQ(parsed->items[1].windowClass.name, "msctls_trackbar32");
  EXPECT_EQ(parsed->items[1].creationData, (std::vector<BYTE>{1, 2, 3}));
  EXPECT_EQ(parsed->items[2].id, 0xFFFFFFFFu);
  EXPECT_EQ(parsed->items[2].text.name, "Feet \xe9");
  // The head is the extended template's and texts are UTF-16.
  EXPECT_EQ(bytes[0], 1);
  // The word at offset 2 is the 0xFFFF signature that marks an extended template; an older
  // template has its style there.
  EXPECT_EQ(bytes[2], 0xFF);
  EXPECT_EQ(bytes[3], 0xFF);
}

TEST(ResourceTemplates, MenuRoundTripsNestedPopups) {
  MenuItemInfo open{0, 57601, "&Open...\tCtrl+O", {}};
  // With no id, text or options, this is how a separator is described, and IsSeparator must
  // recognise it after parsing.
  MenuItemInfo sep{};
  MenuItemInfo exit{0, 57665, "E&xit", {}};
  MenuItemInfo zoomIn{0, 32878, "In/Out\tZ", {}};
  MenuItemInfo zoom{MF_POPUP, 0, "Zoom", {zoomIn}};
  // Zoom sits before Exit on purpose: the parser has to return from the nested popup and go on
  // with the outer list. Popups are given id 0 because the format stores none for them.
  MenuItemInfo file{MF_POPUP, 0, "&File", {open, sep, zoom, exit}};
  MenuItemInfo help{MF_POPUP, 0, "&Help", {{MF_GRAYED, 57664, "About", {}}}};
  std::vector<BYTE> bytes = BuildMenuTemplate({file, help});
  auto parsed = ParseMenuTemplate(bytes.data(), bytes.size());
  ASSERT_TRUE(parsed);
  ASSERT_EQ(parsed->size(), 2u);
  const MenuItemInfo& f = (*parsed)[0];
  ASSERT_TRUE(f.IsPopup());
  ASSERT_EQ(f.children.size(), 4u);
  EXPECT_EQ(f.children[0].id, 57601);
  EXPECT_EQ(f.children[0].text, "&Open...\tCtrl+O");
  EXPECT_TRUE(f.children[1].IsSeparator());
  ASSERT_EQ(f.children[2].children.size(), 1u);
  EXPECT_EQ(f.children[2].children[0].id, 32878);
  EXPECT_EQ(f.children[3].id, 57665);
  // About is the last item of its popup, where the format sets an end flag. The options must come
  // back as MF_GRAYED alone, without that flag.
  EXPECT_EQ((*parsed)[1].children[0].options, MF_GRAYED);
}

TEST(ResourceTemplates, AcceleratorsAndDialogInitRoundTrip) {
  std::vector<AcceleratorInfo> accel = {{FVIRTKEY | FCONTROL, 'N', 57600},
                                        {FVIRTKEY, 0x2E, 32776},
                                        {FVIRTKEY | FALT | FSHIFT, 'Z', 32881}};
  std::vector<BYTE> a = BuildAcceleratorTable(accel);
  // Three entries of eight bytes each. The last one carries the format's end flag, which must not
  // show up in the parsed flags checked below.
  ASSERT_EQ(a.size(), 24u);
  auto pa = ParseAcceleratorTable(a.data(), a.size());
  ASSERT_TRUE(pa);
  ASSERT_EQ(pa->size(), 3u);
  EXPECT_EQ((*pa)[2].flags, FVIRTKEY | FALT | FSHIFT);
  EXPECT_EQ((*pa)[2].key, 'Z');
  EXPECT_EQ((*pa)[2].command, 32881);

  // Both entries are for the same control; they must stay separate and in order, since each adds a
  // string to a list.
  std::vector<BYTE> init = BuildDialogInit({{1239, DLGINIT_ADDSTRING, "1"},
                                            {1239, DLGINIT_ADDSTRING, "18"}});
  auto pi = ParseDialogInit(init.data(), init.size());
  ASSERT_TRUE(pi);
  ASSERT_EQ(pi->size(), 2u);
  EXPECT_EQ((*pi)[1].controlId, 1239);
  EXPECT_EQ((*pi)[1].message, DLGINIT_ADDSTRING);
  EXPECT_EQ((*pi)[1].text, "18");
}

// Every truncation of a good template must be refused, never read past the end.
TEST(ResourceTemplates, TruncatedTemplatesAreRefused) {
  // The length is passed apart from the bytes, so one loop can offer every prefix to any of the
  // parsers.
  struct Case {
    const char* what;
    std::vector<BYTE> bytes;
    bool (*parse)(const std::vector<BYTE>&, size_t);
  };
  std::vector<Case> cases = {
      {"dialog", BuildDialogTemplate(SampleDialog()),
       [](const std::vector<BYTE>& b, size_t n) {
         return ParseDialogTemplate(b.data(), n).has_value();
       }},
      {"menu",
       BuildMenuTemplate({{MF_POPUP, 0, "File", {{0, 1, "New", {}}, {0, 2, "Open", {}}}}}),
       [](const std::vector<BYTE>& b, size_t n) {
         // A bare header is a valid empty menu; only a cut inside items must fail.
         auto items = ParseMenuTemplate(b.data(), n);
         return items.has_value() && !items->empty();
       }},
      {"accelerators", BuildAcceleratorTable({{FVIRTKEY, 'A', 1}, {FVIRTKEY, 'B', 2}}),
       [](const std::vector<BYTE>& b, size_t n) {
         return ParseAcceleratorTable(b.data(), n).has_value();
       }},
      {"dialog init", BuildDialogInit({{5, DLGINIT_ADDSTRING, "abc"}}),
       [](const std::vector<BYTE>& b, size_t n) {
         return ParseDialogInit(b.data(), n).has_value();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The complete template must parse first; otherwise the refusals below would prove nothing
    // about the cuts.
    EXPECT_TRUE(c.parse(c.bytes, c.bytes.size()));
    for (size_t n = 0; n < c.bytes.size(); ++n) {
      // A copy of exactly n bytes lets the sanitizer catch any read beyond them.
      std::vector<BYTE> cut(c.bytes.begin(), c.bytes.begin() + static_cast<long>(n));
      EXPECT_FALSE(c.parse(cut, n)) << "accepted " << n << " of " << c.bytes.size();
    }
  }
}

TEST(ResourceTemplates, HostileCountsAndNestingAreRefused) {
  std::vector<BYTE> d = BuildDialogTemplate(SampleDialog());
  // The count follows the version and signature (2 bytes each) and the help id, extended style and
  // style (4 each): 2 + 2 + 4 + 4 + 4 = 16. Both bytes set claim 65535 items where three exist.
  d[16] = 0xFF;  // item count
  d[17] = 0xFF;
  std::string why;
  EXPECT_FALSE(ParseDialogTemplate(d.data(), d.size(), &why));
  EXPECT_FALSE(why.empty());

  // Popups nested far deeper than any menu: refused, not a stack overflow.
  std::vector<BYTE> m = {0, 0, 0, 0};
  for (int i = 0; i < 100000; ++i) {
    // Each round adds a six-byte popup: the options word, the title "x" and its terminator. None
    // is ever closed, so each lies inside the one before, and a parser recursing without a limit
    // would go 100000 levels deep.
    m.insert(m.end(), {MF_POPUP, 0, 'x', 0, 0, 0});
  }
  EXPECT_FALSE(ParseMenuTemplate(m.data(), m.size()));
  // A null pointer with a non-zero size must be refused before anything is read.
  EXPECT_FALSE(ParseDialogTemplate(nullptr, 10));
}

}  // namespace

// The terrain texture picker and its thumbnail cache file: the file made on first use with
// every library's terrain textures, read back without decoding again, extended by a new
// library only, and rebuilt when it is damaged or not ours. The picker, in the dialogs that
// host it, lists each terrain texture with its thumbnail, selects and reports one, and lists
// nothing without libraries; the dialogs keep their limits and, on OK with nothing changed,
// report nothing changed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>

#include "base/bitmaps/CDib.h"
#include "base/dx/Direct3DWrappers.h"
#include "base/dx/Display.h"
#include "platform/dx/WindowImage.h"
#include "language/Language.h"
#include "model/land/dialogs/CFeaturePropertiesDlg.h"
#include "model/land/dialogs/CTexturePickerCombo.h"
#include "platform/mfc/CDialog.h"
#include "platform/win32/MessageBox.h"
#include "model/tests/TerrainTextureLookupFixture.h"
#include "platform/testsupport/TestHome.h"
#include "platform/win32/Gdi.h"

namespace {

INT_PTR RunModal(CDialog& dialog, const std::function<void(CDialog*)>& user) {
  ModalDialogHook old = SetModalDialogHook(user);
  const INT_PTR result = dialog.DoModal();
  SetModalDialogHook(old);
  return result;
}

void Press(CDialog* d, int id) { ::SendMessage(::GetDlgItem(d->m_hWnd, id), BM_CLICK, 0, 0); }

void SetText(CDialog* d, int id, const char* text) { d->GetDlgItem(id)->SetWindowText(text); }

CString TextOf(CDialog* d, int id) {
  CString text;
  d->GetDlgItem(id)->GetWindowText(text);
  return text;
}

bool Visible(CDialog* d, int id) { return (d->GetDlgItem(id)->GetStyle() & WS_VISIBLE) != 0; }

bool Same(const GUID& a, const GUID& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

constexpr GUID kFirst = {0x11111111, 0x2222, 0x3333, {1, 2, 3, 4, 5, 6, 7, 8}};
constexpr GUID kSecond = {0x44444444, 0x5555, 0x6666, {8, 7, 6, 5, 4, 3, 2, 1}};

std::vector<BYTE> ReadAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::string& path, const std::vector<BYTE>& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

DWORD Dword(const std::vector<BYTE>& b, size_t at) {
  return DWORD(b[at]) | DWORD(b[at + 1]) << 8 | DWORD(b[at + 2]) << 16 | DWORD(b[at + 3]) << 24;
}

// Thumbnails are decoded on a device: a display of its own, whose device is the default one.
struct DecodingDevice {
  DecodingDevice() {
    SetDesktopDisplayMode(DesktopDisplayMode{32, 1024, 768});
    image = CreateWindowImage(window, RECT{0, 0, 64, 48});
    made = display.Create(window, 64, 48, -1) && display.CreateRenderSurfaces(device, z, 16, 16) &&
           display.Create3D3Device(device);
  }
  ~DecodingDevice() {
    SetDefaultD3DDevice(nullptr);
    device.Release();
    z.Release();
    display.Destroy();
    image.reset();
    DestroyWindowImage(window);
    SetDesktopDisplayMode(DesktopDisplayMode{});
  }
  int tag = 0;
  HWND window = reinterpret_cast<HWND>(&tag);
  std::shared_ptr<WindowImage> image;
  CDisplay display;
  CDirect3DDevice2 device;
  CDirectDrawSurface z;
  bool made = false;
};

struct TexturePicker : ::testing::Test {
  void SetUp() override {
    ASSERT_TRUE(decoding.made);
    TestHome::Use("texture-picker");
    std::string pattern = (std::filesystem::temp_directory_path() / "texture-cache-XXXXXX").string();
    folder = ::mkdtemp(pattern.data());
    path = folder + "/SwapFiles/cache.lsw";
    texture_cache::Cache::Instance().SetPath(path);
    GetTxtInstance();
    SetMetric(false);
    ClearRecordedMessageBoxes();
  }
  void TearDown() override {
    SetMetric(false);
    texture_cache::Cache::Instance().SetPath("");
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  // Kinds 0 are not terrain textures; 0x20 is unplayable, 0x400 free drop.
  void AddFirst() { list.entries.push_back({"First", doc.AddLibrary(kFirst, {1, 0, 0x21, 0x421})}); }
  void AddSecond() { list.entries.push_back({"Second", doc.AddLibrary(kSecond, {0x401})}); }
  // Forgets what this process read, as a new run of the program would.
  void NewRun() { texture_cache::Cache::Instance().SetPath(path); }

  DecodingDevice decoding;
  std::string folder;
  std::string path;
  LibraryDocument doc;
  CTextureLibraryList list;
};

TEST_F(TexturePicker, CacheIsMadeOnFirstUseExtendedByANewLibraryAndReadBack) {
  auto& cache = texture_cache::Cache::Instance();
  AddFirst();
  cache.Update(&list);
  std::vector<BYTE> first = ReadAll(path);
  ASSERT_GE(first.size(), 8u);
  texture_cache::Parsed parsed;
  std::string why;
  ASSERT_TRUE(texture_cache::Parse(first, &parsed, &why)) << why;
  // Three terrain textures in ascending order, the index after the last record with 1 GUID.
  ASSERT_EQ(parsed.records.size(), 3u);
  EXPECT_EQ(parsed.records[0].index, 0u);
  EXPECT_EQ(parsed.records[1].index, 2u);
  EXPECT_EQ(parsed.records[2].index, 3u);
  EXPECT_EQ(parsed.records[1].unplayable, 1);
  EXPECT_EQ(parsed.records[1].freeDrop, 0);
  EXPECT_EQ(parsed.records[2].freeDrop, 1);
  const size_t index = Dword(first, 0);
  EXPECT_EQ(index, parsed.records.back().header + parsed.records.back().size);
  EXPECT_EQ(Dword(first, index), 1u | (3u << 16));
  EXPECT_EQ(first.size(), index + 4 + 16);
  for (const auto& r : parsed.records) EXPECT_EQ(r.size, 52u + 32u * 32u * 4u) << "a 32x32 thumbnail";

  // A new run reads the file and writes nothing while no library is new.
  NewRun();
  cache.Update(&list);
  EXPECT_EQ(cache.LibrariesWritten(), 0);
  EXPECT_FALSE(cache.WasRebuilt());
  EXPECT_EQ(ReadAll(path), first);

  // A second library: its records follow the old ones (over the old index), then the index.
  AddSecond();
  NewRun();
  cache.Update(&list);
  EXPECT_EQ(cache.LibrariesWritten(), 1);
  std::vector<BYTE> second = ReadAll(path);
  ASSERT_TRUE(texture_cache::Parse(second, &parsed, &why)) << why;
  EXPECT_TRUE(std::equal(first.begin() + 4, first.begin() + static_cast<long>(index), second.begin() + 4));
  ASSERT_EQ(parsed.guids.size(), 2u);
  EXPECT_EQ(std::memcmp(&parsed.guids[1], &kSecond, sizeof kSecond), 0);
  EXPECT_EQ(parsed.records.size(), 4u);
  EXPECT_EQ(Dword(second, Dword(second, 0)), 2u | (4u << 16));
}

TEST_F(TexturePicker, DamagedOrForeignCacheIsRebuiltNeverTrusted) {
  auto& cache = texture_cache::Cache::Instance();
  AddFirst();
  cache.Update(&list);
  const std::vector<BYTE> good = ReadAll(path);
  ASSERT_FALSE(good.empty());
  const size_t index = Dword(good, 0);
  struct Case {
    const char* what;
    std::function<void(std::vector<BYTE>&)> damage;
  };
  const std::vector<Case> cases = {
      {"not ours at all", [](std::vector<BYTE>& b) { b.assign({'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}); }},
      {"cut short", [](std::vector<BYTE>& b) { b.resize(b.size() / 2); }},
      {"index offset past the end", [](std::vector<BYTE>& b) { b[3] = 0x7F; }},
      {"record count too high", [index](std::vector<BYTE>& b) { b[index + 3] = 0x40; }},
      {"record of a library not in the index", [](std::vector<BYTE>& b) { b[4] ^= 0xFF; }},
      {"bitmap header lies about its width", [](std::vector<BYTE>& b) { b[4 + 22 + 4] = 0xFF; b[4 + 22 + 5] = 0x7F; }},
      {"bitmap header with a huge image size", [](std::vector<BYTE>& b) { b[4 + 22 + 23] = 0x70; }},
      {"flag byte not 0 or 1", [](std::vector<BYTE>& b) { b[4 + 20] = 7; }},
      {"empty", [](std::vector<BYTE>& b) { b.clear(); }},
  };
  for (const Case& c : cases) {
    std::vector<BYTE> bad = good;
    c.damage(bad);
    texture_cache::Parsed parsed;
    EXPECT_FALSE(texture_cache::Parse(bad, &parsed)) << c.what;
    WriteAll(path, bad);
    NewRun();
    cache.Update(&list);
    EXPECT_EQ(cache.LibrariesWritten(), 1) << c.what;
    EXPECT_EQ(ReadAll(path), good) << c.what << ": rebuilt as it was first made";
    ASSERT_EQ(cache.Contents().records.size(), 3u) << c.what;
  }
}

TEST_F(TexturePicker, ShapePropertiesListsEveryTerrainTextureWithItsThumbnailAndTakesTheChoice) {
  AddFirst();
  AddSecond();
  CShapePropertiesDlg dialog;
  dialog.m_pDocument = &list;
  dialog.m_textureGuid = kFirst;
  dialog.m_nTextureIndex = 2;
  dialog.m_nUnit = DefaultLengthUnit();
  const INT_PTR result = RunModal(dialog, [&](CDialog* d) {
    CTexturePickerCombo& picker = static_cast<CShapePropertiesDlg*>(d)->GetPicker();
    ASSERT_EQ(picker.GetCount(), 4);
    CString text;
    picker.GetLBText(0, text);
    EXPECT_STREQ(text, "Texture (First)");
    picker.GetLBText(3, text);
    EXPECT_STREQ(text, "Texture (Second)");
    for (int e = 0; e < picker.GetCount(); ++e) {
      const TexturePickerItem* item = picker.ItemOfEntry(e);
      ASSERT_NE(item, nullptr);
      CDib thumbnail;
      ASSERT_TRUE(thumbnail.LoadSwapData(item->thumbnail, item->thumbnailSize)) << e;
      EXPECT_EQ(thumbnail.Width(), 32);
      EXPECT_EQ(std::abs(thumbnail.Height()), 32);
      // The texture's own colour, not the blank.
      bool coloured = false;
      for (DWORD i = 0; i < thumbnail.ImageSize(); ++i) coloured = coloured || thumbnail.Bits()[i] != 0;
      EXPECT_TRUE(coloured) << e;
    }
    // The shape's own texture is selected; one not listed leaves the selection.
    EXPECT_EQ(picker.GetCurSel(), 1);
    EXPECT_FALSE(picker.SelectTexture(kFirst, 1)) << "not a terrain texture";
    EXPECT_FALSE(picker.SelectTexture(GUID{}, 0)) << "a library not loaded";
    EXPECT_EQ(picker.GetCurSel(), 1);
    // The imperial units only.
    EXPECT_TRUE(Visible(d, 1001));
    EXPECT_FALSE(Visible(d, 1148));

    // Drawing an entry puts the texture's thumbnail into the item rectangle.
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 200, 40);
    HGDIOBJ old = SelectObject(dc, bitmap);
    DRAWITEMSTRUCT draw{};
    draw.CtlType = ODT_COMBOBOX;
    draw.CtlID = CTexturePickerCombo::kControlId;
    draw.itemID = 0;
    draw.hDC = dc;
    draw.hwndItem = picker.m_hWnd;
    draw.rcItem = RECT{0, 0, 200, 36};
    d->SendMessage(WM_DRAWITEM, CTexturePickerCombo::kControlId, reinterpret_cast<LPARAM>(&draw));
    EXPECT_NE(GetPixel(dc, 10, 10) & 0xFFFFFF, 0u);
    EXPECT_EQ(GetPixel(dc, 1, 1) & 0xFFFFFF, 0u) << "outside the thumbnail";
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);

    // Where screenshots of the dialogs go when asked for (LAYVANE_SAVE_SCREENSHOTS).
    if (const std::string folder = ScreenshotFolder(); !folder.empty())
      SaveWindowImage(d->m_hWnd, folder + "/shape-properties.png");
    picker.SetCurSel(3);
    SetText(d, 1084, "-12");
    Press(d, IDOK);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_TRUE(Same(dialog.m_textureGuid, kSecond));
  EXPECT_EQ(dialog.m_nTextureIndex, 0);
  EXPECT_TRUE(dialog.IsTextureChanged());
  EXPECT_TRUE(dialog.IsAmountChanged());
  EXPECT_DOUBLE_EQ(dialog.GetAmountInches(), -144.0);
}

TEST_F(TexturePicker, AmountsOutsideTheirRangeKeepTheDialogOpen) {
  struct Case {
    bool path;
    int unit;
    const char* text;
    bool accepted;
  };
  const Case cases[] = {
      {false, 1, "-500", true}, {false, 1, "500", true},  {false, 4, "-501", false}, {false, 0, "501", false},
      {true, 4, "500", true},   {true, 2, "0", true},     {true, 0, "501", false},   {true, 3, "-1", false},
  };
  for (const Case& c : cases) {
    ClearRecordedMessageBoxes();
    CShapePropertiesDlg shape;
    CPathPropertiesDlg path;
    CTextureAmountDlg& dialog = c.path ? static_cast<CTextureAmountDlg&>(path) : shape;
    dialog.m_nUnit = c.unit;
    int presses = 0;
    const INT_PTR result = RunModal(dialog, [&](CDialog* d) {
      SetText(d, 1084, c.text);
      Press(d, IDOK);
      ++presses;
      // Still open: the refusal, then Cancel.
      if (d->m_hWnd != nullptr && ::IsWindowVisible(d->m_hWnd) && !c.accepted) Press(d, IDCANCEL);
    });
    EXPECT_EQ(result, c.accepted ? IDOK : IDCANCEL) << c.text;
    const auto boxes = RecordedMessageBoxes();
    if (c.accepted) {
      EXPECT_TRUE(boxes.empty()) << c.text;
    } else {
      ASSERT_EQ(boxes.size(), 1u) << c.text;
      EXPECT_EQ(boxes[0].text, c.path ? "Please enter a value between 0 and 500."
                                      : "Please enter a value between -500 and 500.");
    }
  }
}

// A path wider than 500 of the unit it is shown in (216 inches are 548 cm) can still be
// confirmed as it opened; a width typed in must lie in the range.
TEST_F(TexturePicker, AnAmountLeftAsItOpenedPassesOutsideTheRange) {
  for (const char* typed : {"", "549"}) {
    ClearRecordedMessageBoxes();
    CPathPropertiesDlg path;
    path.m_nUnit = 3;
    path.m_nAmount = 548;
    const INT_PTR result = RunModal(path, [&](CDialog* d) {
      if (*typed) SetText(d, 1084, typed);
      Press(d, IDOK);
      if (d->m_hWnd != nullptr && ::IsWindowVisible(d->m_hWnd)) Press(d, IDCANCEL);
    });
    EXPECT_EQ(result, *typed ? IDCANCEL : IDOK) << typed;
    EXPECT_EQ(RecordedMessageBoxes().size(), *typed ? 1u : 0u) << typed;
  }
}

// The caller keeps its exact value unless the user changed the amount, the unit or the
// texture: the dialog can only show a whole number in the unit.
TEST_F(TexturePicker, OkWithNothingChangedChangesNothing) {
  AddFirst();
  struct Case {
    bool metric;
    bool path;
    int unit;
    int amount;
  };
  const Case cases[] = {{false, true, 1, 3}, {false, true, 0, 500}, {true, true, 4, 0}, {true, true, 3, 250},
                        {false, false, 1, 0}, {true, false, 4, -7}, {false, false, 2, 500}};
  for (const Case& c : cases) {
    SetMetric(c.metric);
    CShapePropertiesDlg shape;
    CPathPropertiesDlg path;
    CTextureAmountDlg& dialog = c.path ? static_cast<CTextureAmountDlg&>(path) : shape;
    dialog.m_pDocument = &list;
    dialog.m_textureGuid = kFirst;
    dialog.m_nTextureIndex = 3;
    dialog.m_nUnit = c.unit;
    dialog.m_nAmount = c.amount;
    EXPECT_EQ(RunModal(dialog, [](CDialog* d) { Press(d, IDOK); }), IDOK);
    EXPECT_FALSE(dialog.IsAmountChanged()) << c.unit << " " << c.amount;
    EXPECT_FALSE(dialog.IsTextureChanged());
    EXPECT_EQ(dialog.m_nAmount, c.amount);
    EXPECT_EQ(dialog.m_nUnit, c.unit);
    EXPECT_EQ(dialog.m_nTextureIndex, 3);
    EXPECT_TRUE(Same(dialog.m_textureGuid, kFirst));
  }
  // Only the unit changed: that is a change.
  CPathPropertiesDlg path;
  path.m_nUnit = 1;
  path.m_nAmount = 4;
  SetMetric(false);
  EXPECT_EQ(RunModal(path, [](CDialog* d) { Press(d, 1000); Press(d, IDOK); }), IDOK);
  EXPECT_TRUE(path.IsAmountChanged());
  EXPECT_DOUBLE_EQ(path.GetAmountInches(), 4.0);
}

TEST_F(TexturePicker, WithoutLibrariesTheDialogsKeepTheirTexture) {
  struct Case {
    CTextureLibrarySource* source;
  };
  CTextureLibraryList none;
  none.entries.push_back({"Missing", nullptr});
  for (CTextureLibrarySource* source : {static_cast<CTextureLibrarySource*>(nullptr), static_cast<CTextureLibrarySource*>(&none)}) {
    CPathPropertiesDlg path;
    path.m_pDocument = source;
    path.m_textureGuid = kSecond;
    path.m_nTextureIndex = 9;
    path.m_nUnit = 1;
    EXPECT_EQ(RunModal(path, [](CDialog* d) {
                EXPECT_EQ(static_cast<CPathPropertiesDlg*>(d)->GetPicker().GetCount(), 0);
                Press(d, IDOK);
              }),
              IDOK);
    EXPECT_TRUE(Same(path.m_textureGuid, kSecond));
    EXPECT_EQ(path.m_nTextureIndex, 9);
    EXPECT_FALSE(path.IsTextureChanged());

    CLandPropertiesDlg land;
    land.m_pDocument = source;
    land.m_textureGuid = kSecond;
    land.m_nTextureIndex = 9;
    EXPECT_EQ(RunModal(land, [](CDialog* d) { Press(d, IDOK); }), IDOK);
    EXPECT_TRUE(Same(land.m_textureGuid, kSecond));
    EXPECT_EQ(land.m_nTextureIndex, 9);
  }
}

TEST_F(TexturePicker, LandPropertiesShowsItsDetailAndTakesTheTextureOnOkOnly) {
  AddFirst();
  SetMetric(true);
  for (bool ok : {false, true}) {
    CLandPropertiesDlg land;
    land.m_pDocument = &list;
    land.m_textureGuid = kFirst;
    land.m_nTextureIndex = 0;
    land.SetDetailInfo(1234, 12);
    const INT_PTR result = RunModal(land, [&](CDialog* d) {
      EXPECT_STREQ(TextOf(d, 1167), "1234");
      EXPECT_STREQ(TextOf(d, 1168), "12%");
      auto& picker = static_cast<CLandPropertiesDlg*>(d)->GetPicker();
      EXPECT_EQ(picker.GetCurSel(), 0);
      if (const std::string folder = ScreenshotFolder(); !folder.empty() && ok)
        SaveWindowImage(d->m_hWnd, folder + "/land-properties.png");
      picker.SetCurSel(2);
      Press(d, 1173);
      Press(d, ok ? IDOK : IDCANCEL);
    });
    EXPECT_EQ(result, ok ? IDOK : IDCANCEL);
    EXPECT_EQ(land.m_nTextureIndex, ok ? 3 : 0);
    EXPECT_EQ(land.IsTextureChanged(), ok ? TRUE : FALSE);
    EXPECT_EQ(land.m_bApplyToAll, ok ? TRUE : FALSE);
  }
  // Metric: centimetres and metres only.
  CShapePropertiesDlg shape;
  shape.m_nUnit = DefaultLengthUnit();
  EXPECT_EQ(shape.m_nUnit, 4);
  RunModal(shape, [](CDialog* d) {
    EXPECT_TRUE(Visible(d, 1147));
    EXPECT_TRUE(Visible(d, 1148));
    EXPECT_FALSE(Visible(d, 1000));
    EXPECT_FALSE(Visible(d, 1089));
    EXPECT_EQ(d->IsDlgButtonChecked(1148), BST_CHECKED);
    Press(d, IDCANCEL);
  });
}

}  // namespace

namespace {

// The picker as the running box calls it, noting what each call drew at its thumbnail.
class RecordingPicker : public CTexturePickerCombo {
 public:
  struct Drawn {
    UINT item;
    UINT state;
    COLORREF thumbnail;
    COLORREF background;
  };
  void DrawItem(LPDRAWITEMSTRUCT d) override {
    const COLORREF background = GetPixel(d->hDC, d->rcItem.left + 18, d->rcItem.top + 18);
    CTexturePickerCombo::DrawItem(d);
    drawn.push_back({d->itemID, d->itemState, GetPixel(d->hDC, d->rcItem.left + 18, d->rcItem.top + 18), background});
  }
  std::vector<Drawn> drawn;
};

}  // namespace

// Nothing but the box itself asks the picker to draw: the field shows the chosen texture and
// the dropped list every texture, each with its thumbnail, at the height the picker measures.
// The dialog here has no drawing handlers, so the box's own object is asked.
TEST_F(TexturePicker, TheRunningBoxShowsEveryTextureWithItsThumbnail) {
  AddFirst();
  AddSecond();
  CDialog dialog(CShapePropertiesDlg::IDD);
  ASSERT_TRUE(dialog.Create(CShapePropertiesDlg::IDD, nullptr));
  RecordingPicker picker;
  ASSERT_TRUE(picker.SubclassDlgItem(CTexturePickerCombo::kControlId, &dialog));
  ASSERT_TRUE(picker.FillTextures(&list));
  const int count = picker.GetCount();
  ASSERT_EQ(count, 4);
  EXPECT_EQ(picker.GetItemHeight(-1), 36);
  EXPECT_EQ(picker.GetItemHeight(0), 36);
  dialog.ShowWindow(SW_SHOW);
  picker.SetCurSel(1);
  const std::string folder = ScreenshotFolder();
  const std::string shot = (folder.empty() ? this->folder : folder) + "/texture-picker.png";
  EXPECT_TRUE(SaveWindowImage(dialog.m_hWnd, shot));
  ASSERT_FALSE(picker.drawn.empty());
  const RecordingPicker::Drawn& field = picker.drawn.back();
  EXPECT_EQ(field.item, 1u);
  EXPECT_TRUE(field.state & ODS_COMBOBOXEDIT);
  EXPECT_NE(field.thumbnail, field.background) << "the thumbnail is in the field";

  picker.drawn.clear();
  picker.ShowDropDown(TRUE);
  PumpMessagesFor(50);
  std::vector<int> shown(static_cast<size_t>(count), 0);
  for (const RecordingPicker::Drawn& d : picker.drawn) {
    if (d.state & ODS_COMBOBOXEDIT) continue;
    ASSERT_LT(d.item, static_cast<UINT>(count));
    ++shown[d.item];
    EXPECT_NE(d.thumbnail, d.background) << d.item;
  }
  for (int i = 0; i < count; ++i) EXPECT_GT(shown[static_cast<size_t>(i)], 0) << i;
  picker.ShowDropDown(FALSE);
  picker.UnsubclassWindow();
  dialog.DestroyWindow();
}

#include "platform/win32/ResourceTemplates.h"

#include <cstring>

namespace {

// ---- writing ----

class Writer {
 public:
  void Word(WORD v) {
    bytes_.push_back(static_cast<BYTE>(v & 0xFF));
    bytes_.push_back(static_cast<BYTE>(v >> 8));
  }
  void Dword(DWORD v) {
    Word(static_cast<WORD>(v & 0xFFFF));
    Word(static_cast<WORD>(v >> 16));
  }
  void Short(short v) { Word(static_cast<WORD>(v)); }
  void Byte(BYTE v) { bytes_.push_back(v); }
  void Bytes(const void* data, size_t size) {
    const BYTE* p = static_cast<const BYTE*>(data);
    bytes_.insert(bytes_.end(), p, p + size);
  }
  // 8-bit text widened to UTF-16, with its terminator.
  void Text(const std::string& text) {
    for (unsigned char c : text) Word(c);
    Word(0);
  }
  void NameOrOrdinal(const ResourceNameOrOrdinal& v) {
    if (v.IsOrdinal()) {
      Word(0xFFFF);
      Word(v.ordinal);
    } else {
      Text(v.name);
    }
  }
  void AlignDword() {
    while (bytes_.size() % 4 != 0) bytes_.push_back(0);
  }
  std::vector<BYTE> Take() { return std::move(bytes_); }

 private:
  std::vector<BYTE> bytes_;
};

void WriteMenuItems(Writer& w, const std::vector<MenuItemInfo>& items) {
  for (size_t i = 0; i < items.size(); ++i) {
    const MenuItemInfo& item = items[i];
    WORD options = static_cast<WORD>(item.options & ~MF_END);
    if (i + 1 == items.size()) options = static_cast<WORD>(options | MF_END);
    w.Word(options);
    if (!item.IsPopup()) w.Word(item.id);
    w.Text(item.text);
    if (item.IsPopup()) WriteMenuItems(w, item.children);
  }
}

// ---- reading ----

class Reader {
 public:
  Reader(const void* data, size_t size, std::string* error)
      : data_(static_cast<const BYTE*>(data)), size_(data ? size : 0), error_(error) {}

  bool Fail(const char* why) {
    if (ok_ && error_) *error_ = why;
    ok_ = false;
    return false;
  }
  bool ok() const { return ok_; }
  size_t pos() const { return pos_; }
  size_t remaining() const { return size_ - pos_; }

  bool Word(WORD* v) {
    if (!ok_ || remaining() < 2) return Fail("template ends inside a field");
    *v = static_cast<WORD>(data_[pos_] | (data_[pos_ + 1] << 8));
    pos_ += 2;
    return true;
  }
  bool Dword(DWORD* v) {
    WORD lo = 0, hi = 0;
    if (!Word(&lo) || !Word(&hi)) return false;
    *v = static_cast<DWORD>(lo) | (static_cast<DWORD>(hi) << 16);
    return true;
  }
  bool Short(short* v) {
    WORD w = 0;
    if (!Word(&w)) return false;
    *v = static_cast<short>(w);
    return true;
  }
  bool Byte(BYTE* v) {
    if (!ok_ || remaining() < 1) return Fail("template ends inside a field");
    *v = data_[pos_++];
    return true;
  }
  bool Bytes(size_t n, std::vector<BYTE>* out) {
    if (!ok_ || remaining() < n) return Fail("template ends inside a data block");
    out->assign(data_ + pos_, data_ + pos_ + n);
    pos_ += n;
    return true;
  }
  // UTF-16 text up to its terminator, narrowed to 8 bits ('?' for what does not fit).
  bool Text(std::string* out) {
    out->clear();
    for (;;) {
      WORD c = 0;
      if (!Word(&c)) return Fail("text without terminator");
      if (c == 0) return true;
      out->push_back(c < 0x100 ? static_cast<char>(c) : '?');
    }
  }
  bool NameOrOrdinal(ResourceNameOrOrdinal* out) {
    *out = {};
    WORD first = 0;
    if (remaining() < 2) return Fail("template ends inside a name");
    // Peek: 0xFFFF starts an ordinal, anything else is text.
    first = static_cast<WORD>(data_[pos_] | (data_[pos_ + 1] << 8));
    if (first == 0xFFFF) {
      pos_ += 2;
      WORD ordinal = 0;
      if (!Word(&ordinal)) return false;
      if (ordinal == 0) return Fail("ordinal of zero");
      out->ordinal = ordinal;
      return true;
    }
    return Text(&out->name);
  }
  bool AlignDword() {
    size_t aligned = (pos_ + 3) & ~static_cast<size_t>(3);
    if (aligned > size_) return Fail("template ends before an aligned item");
    pos_ = aligned;
    return true;
  }

 private:
  const BYTE* data_;
  size_t size_;
  size_t pos_ = 0;
  bool ok_ = true;
  std::string* error_;
};

// Menus nest by popups; a hostile template could nest without end, so depth is bounded.
constexpr int kMaxMenuDepth = 32;

bool ReadMenuItems(Reader& r, std::vector<MenuItemInfo>* out, int depth) {
  if (depth > kMaxMenuDepth) return r.Fail("menu nested too deeply");
  for (;;) {
    MenuItemInfo item;
    WORD options = 0;
    if (!r.Word(&options)) return false;
    if ((options & MF_POPUP) == 0 && !r.Word(&item.id)) return false;
    if (!r.Text(&item.text)) return false;
    item.options = static_cast<WORD>(options & ~MF_END);
    if (item.IsPopup() && !ReadMenuItems(r, &item.children, depth + 1)) return false;
    out->push_back(std::move(item));
    if (options & MF_END) return true;
  }
}

}  // namespace

std::vector<BYTE> BuildDialogTemplate(const DialogTemplateInfo& dialog) {
  Writer w;
  w.Word(1);
  w.Word(0xFFFF);
  w.Dword(dialog.helpId);
  w.Dword(dialog.exStyle);
  w.Dword(dialog.style);
  w.Word(static_cast<WORD>(dialog.items.size()));
  w.Short(dialog.x);
  w.Short(dialog.y);
  w.Short(dialog.cx);
  w.Short(dialog.cy);
  w.NameOrOrdinal(dialog.menu);
  w.NameOrOrdinal(dialog.windowClass);
  w.Text(dialog.caption);
  if (dialog.style & DS_SETFONT) {
    w.Word(dialog.pointSize);
    w.Word(dialog.weight);
    w.Byte(dialog.italic);
    w.Byte(dialog.charset);
    w.Text(dialog.typeface);
  }
  for (const DialogItemInfo& item : dialog.items) {
    w.AlignDword();
    w.Dword(item.helpId);
    w.Dword(item.exStyle);
    w.Dword(item.style);
    w.Short(item.x);
    w.Short(item.y);
    w.Short(item.cx);
    w.Short(item.cy);
    w.Dword(item.id);
    w.NameOrOrdinal(item.windowClass);
    w.NameOrOrdinal(item.text);
    w.Word(static_cast<WORD>(item.creationData.size()));
    w.Bytes(item.creationData.data(), item.creationData.size());
  }
  return w.Take();
}

std::vector<BYTE> BuildMenuTemplate(const std::vector<MenuItemInfo>& items) {
  Writer w;
  w.Word(0);  // version
  w.Word(0);  // items follow at once
  WriteMenuItems(w, items);
  return w.Take();
}

std::vector<BYTE> BuildAcceleratorTable(const std::vector<AcceleratorInfo>& entries) {
  Writer w;
  for (size_t i = 0; i < entries.size(); ++i) {
    WORD flags = entries[i].flags;
    if (i + 1 == entries.size()) flags = static_cast<WORD>(flags | ACCEL_LAST_ENTRY);
    w.Word(flags);
    w.Word(entries[i].key);
    w.Word(entries[i].command);
    w.Word(0);
  }
  return w.Take();
}

std::vector<BYTE> BuildDialogInit(const std::vector<DialogInitInfo>& records) {
  Writer w;
  for (const DialogInitInfo& rec : records) {
    w.Word(rec.controlId);
    w.Word(rec.message);
    w.Dword(static_cast<DWORD>(rec.text.size() + 1));
    w.Bytes(rec.text.data(), rec.text.size());
    w.Byte(0);
  }
  w.Word(0);
  return w.Take();
}

std::optional<DialogTemplateInfo> ParseDialogTemplate(const void* data, size_t size,
                                                      std::string* error) {
  Reader r(data, size, error);
  DialogTemplateInfo d;
  WORD version = 0, signature = 0, count = 0;
  if (!r.Word(&version) || !r.Word(&signature)) return std::nullopt;
  if (version != 1 || signature != 0xFFFF) {
    r.Fail("not an extended dialog template");
    return std::nullopt;
  }
  if (!r.Dword(&d.helpId) || !r.Dword(&d.exStyle) || !r.Dword(&d.style) || !r.Word(&count) ||
      !r.Short(&d.x) || !r.Short(&d.y) || !r.Short(&d.cx) || !r.Short(&d.cy) ||
      !r.NameOrOrdinal(&d.menu) || !r.NameOrOrdinal(&d.windowClass) || !r.Text(&d.caption))
    return std::nullopt;
  if (d.style & DS_SETFONT) {
    if (!r.Word(&d.pointSize) || !r.Word(&d.weight) || !r.Byte(&d.italic) ||
        !r.Byte(&d.charset) || !r.Text(&d.typeface))
      return std::nullopt;
  }
  // Each item takes at least its fixed head, so a count beyond that is a damaged header.
  if (count > r.remaining() / sizeof(DLGITEMTEMPLATEEX_HEAD)) {
    r.Fail("more dialog items than the template can hold");
    return std::nullopt;
  }
  d.items.reserve(count);
  for (WORD i = 0; i < count; ++i) {
    DialogItemInfo item;
    WORD extra = 0;
    if (!r.AlignDword() || !r.Dword(&item.helpId) || !r.Dword(&item.exStyle) ||
        !r.Dword(&item.style) || !r.Short(&item.x) || !r.Short(&item.y) || !r.Short(&item.cx) ||
        !r.Short(&item.cy) || !r.Dword(&item.id) || !r.NameOrOrdinal(&item.windowClass) ||
        !r.NameOrOrdinal(&item.text) || !r.Word(&extra) || !r.Bytes(extra, &item.creationData))
      return std::nullopt;
    d.items.push_back(std::move(item));
  }
  return d;
}

std::optional<std::vector<MenuItemInfo>> ParseMenuTemplate(const void* data, size_t size,
                                                           std::string* error) {
  Reader r(data, size, error);
  WORD version = 0, offset = 0;
  if (!r.Word(&version) || !r.Word(&offset)) return std::nullopt;
  if (version != 0 || offset != 0) {
    r.Fail("not a standard menu template");
    return std::nullopt;
  }
  std::vector<MenuItemInfo> items;
  if (r.remaining() == 0) return items;  // an empty menu
  if (!ReadMenuItems(r, &items, 0)) return std::nullopt;
  return items;
}

std::optional<std::vector<AcceleratorInfo>> ParseAcceleratorTable(const void* data, size_t size,
                                                                  std::string* error) {
  Reader r(data, size, error);
  std::vector<AcceleratorInfo> entries;
  while (r.remaining() > 0) {
    WORD flags = 0, key = 0, id = 0, pad = 0;
    if (!r.Word(&flags) || !r.Word(&key) || !r.Word(&id) || !r.Word(&pad)) return std::nullopt;
    entries.push_back({static_cast<BYTE>(flags & 0x7F), key, id});
    if (flags & ACCEL_LAST_ENTRY) return entries;
  }
  r.Fail("accelerator table without a last entry");
  return std::nullopt;
}

std::optional<std::vector<DialogInitInfo>> ParseDialogInit(const void* data, size_t size,
                                                           std::string* error) {
  Reader r(data, size, error);
  std::vector<DialogInitInfo> records;
  for (;;) {
    DialogInitInfo rec;
    if (!r.Word(&rec.controlId)) return std::nullopt;
    if (rec.controlId == 0) return records;
    DWORD length = 0;
    std::vector<BYTE> bytes;
    if (!r.Word(&rec.message) || !r.Dword(&length) || !r.Bytes(length, &bytes))
      return std::nullopt;
    // The text is what precedes the first terminator in the block.
    size_t n = 0;
    while (n < bytes.size() && bytes[n] != 0) ++n;
    rec.text.assign(reinterpret_cast<const char*>(bytes.data()), n);
    records.push_back(std::move(rec));
  }
}

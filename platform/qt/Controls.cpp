// The built-in control classes over Qt widgets: each class has its Qt widget and a window
// procedure that answers the class's messages and notifies the parent as Windows does.
#include <QApplication>
#include <QCheckBox>
#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QValidator>
#include <QScrollBar>
#include <QSlider>
#include <QStyleOptionComboBox>
#include <QStyleOptionSlider>
#include <QStylePainter>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>
#include <map>

#include "platform/qt/internal/QtInternal.h"
#include "platform/qt/internal/QtWindowBackend.h"
#include "platform/win32/GdiObjects.h"

namespace {

// Control messages name a window by handle, so the window procedures below begin with this lookup
// and give up, or fall back to DefWindowProc, when it yields null.
WindowObject* Obj(HWND hwnd) {
  return LookupWindow(hwnd);
}

// Gives null both for a handle without a window and for a window whose widget is of another Qt
// class, so one null check in the caller covers both cases.
template <class T>
T* WidgetAs(HWND hwnd) {
  WindowObject* object = Obj(hwnd);
  return object ? dynamic_cast<T*>(object->widget.data()) : nullptr;
}

// The size counts the terminating zero, as in WM_GETTEXT, and the result does not: with size 4 the
// text "Hello" is stored as "Hel" plus a zero and 3 is returned. With size 0 or no buffer nothing
// is written, which also keeps size - 1 from wrapping around.
LRESULT CopyText(const QString& text, WPARAM size, LPARAM buffer) {
  if (size == 0 || !buffer) return 0;
  std::string ansi = ToAnsi(text);
  size_t n = std::min(ansi.size(), static_cast<size_t>(size) - 1);
  std::memcpy(reinterpret_cast<char*>(buffer), ansi.data(), n);
  reinterpret_cast<char*>(buffer)[n] = 0;
  return static_cast<LRESULT>(n);
}

QString TextParam(LPARAM lParam) {
  return FromAnsi(reinterpret_cast<const char*>(lParam));
}

// Static controls show "&&" as "&" and drop a single "&" (the mnemonic marker).
QString WithoutMnemonic(const QString& text) {
  QString out;
  for (int i = 0; i < text.size(); ++i) {
    if (text[i] == QLatin1Char('&')) {
      if (i + 1 < text.size() && text[i + 1] == QLatin1Char('&')) {
        out += QLatin1Char('&');
        // Steps over the second character of the pair, so "Save && E&xit" comes out as "Save &
        // Exit". A lone "&" at the very end is dropped as well.
        ++i;
      }
      continue;
    }
    out += text[i];
  }
  return out;
}

// ---- owner-drawn controls ----

// The parent draws the item (WM_DRAWITEM) into the pixels, through a device context on them;
// the item's rectangle is the whole image.
void DrawByOwner(WindowObject* object, QImage& pixels, DRAWITEMSTRUCT& item) {
  // Without a parent nobody draws, and the pixels keep the background that the caller filled in.
  if (!object->parent) return;
  // The view points straight into the image's own memory, so the image must outlive the device
  // context made on it; nothing is copied back after the parent has drawn.
  PixelView view;
  view.bits = pixels.bits();
  view.width = pixels.width();
  view.height = pixels.height();
  view.pitch = static_cast<LONG>(pixels.bytesPerLine());
  // These masks fit QImage::Format_RGB32, the format in which OwnerDrawButton and ComboWidget
  // create their images. An image of another format would need other masks.
  view.masks = PixelMasks::Xrgb8888();
  HDC dc = CreatePixelDeviceContext(view, POINT{0, 0}, nullptr);
  // The caller has already set the control type, action, state and item number; the fields that
  // are the same for buttons and combo boxes are added here.
  item.CtlID = object->id;
  item.hwndItem = object->Handle();
  item.hDC = dc;
  item.rcItem = RECT{0, 0, pixels.width(), pixels.height()};
  SendMessage(object->parent->Handle(), WM_DRAWITEM, object->id, reinterpret_cast<LPARAM>(&item));
  // The owner's drawing is finished when SendMessage returns, so the context can go now while the
  // caller still holds the pixels.
  if (dc) DeleteDC(dc);
}

// GetSysColor packs red into the lowest byte, the reverse of the usual RGB notation: 0x00FF8000
// gives red 0, green 128 and blue 255.
QColor SystemColour(int index) {
  const DWORD c = GetSysColor(index);
  return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF));
}

// ---- buttons ----

// The parent draws the button (WM_DRAWITEM) into the button's pixels.
class OwnerDrawButton : public QPushButton {
 public:
  using QPushButton::QPushButton;

 protected:
  void paintEvent(QPaintEvent*) override {
    WindowObject* object = WindowForWidget(this);
    // Without a window that has this widget as its own, or without a parent to do the drawing,
    // nothing is painted.
    if (!object || object->widget != this || !object->parent) return;
    // At least one pixel each way, because a QImage of zero size has no pixel memory to give to
    // the device context.
    QImage pixels(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    // The background for whatever part of the button the owner leaves undrawn.
    pixels.fill(palette().color(QPalette::Button));
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_BUTTON;
    item.itemAction = ODA_DRAWENTIRE;
    // Qt's live state is turned into the ODS_ flags by which the owner chooses its look: a button
    // that is held down and has the focus arrives as ODS_SELECTED | ODS_FOCUS.
    item.itemState = (isDown() ? ODS_SELECTED : 0) | (isEnabled() ? 0 : ODS_DISABLED) | (hasFocus() ? ODS_FOCUS : 0);
    DrawByOwner(object, pixels, item);
    QPainter painter(this);
    painter.drawImage(0, 0, pixels);
  }
};

// The button type is a number in the low bits of the style and not a set of flags, so it has to be
// masked out and compared as a whole.
UINT ButtonType(WindowObject* object) {
  return object->style & BS_TYPEMASK;
}

// The class name is checked as well as the type, because RadioGroupOf passes siblings of other
// classes, in whose styles the same low bits mean something else.
bool IsRadio(WindowObject* object) {
  UINT type = ButtonType(object);
  return object->className == "button" && (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON);
}

// The radio buttons of a group: from the group's first control (WS_GROUP) to the next one.
std::vector<WindowObject*> RadioGroupOf(WindowObject* radio) {
  // Walks back from the radio to the nearest control with WS_GROUP, or to the first child if there
  // is none, then forward to the next WS_GROUP. With the children OK, R1 (WS_GROUP), R2, R3 and an
  // edit (WS_GROUP), asking for R2 gives R1, R2 and R3.
  std::vector<WindowObject*> group;
  if (!radio->parent) return {radio};
  auto& siblings = radio->parent->children;
  auto it = std::find(siblings.begin(), siblings.end(), radio);
  // A radio that is missing from its parent's list is treated as a group of its own.
  if (it == siblings.end()) return {radio};
  auto first = it;
  while (first != siblings.begin() && !((*first)->style & WS_GROUP)) --first;
  for (auto p = first; p != siblings.end(); ++p) {
    // The first control usually carries WS_GROUP itself, so it must not end the group that it
    // begins.
    if (p != first && ((*p)->style & WS_GROUP)) break;
    // Other controls standing between the radios are passed over and do not end the group.
    if (IsRadio(*p)) group.push_back(*p);
  }
  return group;
}

// Changing the state this way emits no clicked signal, so BM_SETCHECK and the clearing of a radio
// group send no BN_CLICKED. A group box matches none of the casts and is left alone.
void SetButtonCheck(WindowObject* object, int check) {
  QWidget* widget = object->widget;
  if (auto* box = dynamic_cast<QCheckBox*>(widget)) {
    box->setCheckState(check == BST_CHECKED ? Qt::Checked : (check == BST_INDETERMINATE ? Qt::PartiallyChecked : Qt::Unchecked));
  } else if (auto* radio = dynamic_cast<QRadioButton*>(widget)) {
    // A radio has two states, so BST_INDETERMINATE leaves it unchecked.
    radio->setChecked(check == BST_CHECKED);
  } else if (auto* push = dynamic_cast<QPushButton*>(widget)) {
    if (push->isCheckable()) push->setChecked(check == BST_CHECKED);
  }
}

int GetButtonCheck(WindowObject* object) {
  QWidget* widget = object->widget;
  if (auto* box = dynamic_cast<QCheckBox*>(widget)) {
    switch (box->checkState()) {
      case Qt::Checked:
        return BST_CHECKED;
      case Qt::PartiallyChecked:
        return BST_INDETERMINATE;
      default:
        return BST_UNCHECKED;
    }
  }
  if (auto* radio = dynamic_cast<QRadioButton*>(widget)) return radio->isChecked() ? BST_CHECKED : BST_UNCHECKED;
  // A push button that was not made checkable always reports unchecked here.
  if (auto* push = dynamic_cast<QPushButton*>(widget)) return push->isChecked() ? BST_CHECKED : BST_UNCHECKED;
  return BST_UNCHECKED;
}

void ButtonClicked(WindowObject* object) {
  if (!IsLiveWindow(object)) return;
  if (ButtonType(object) == BS_AUTORADIOBUTTON) {
    // Qt's automatic exclusion is switched off for these radios, so a click on one that is already
    // checked makes Qt uncheck it. Setting the whole group again repairs that, and it happens
    // before the notification so that the parent's handler reads the final state.
    for (WindowObject* other : RadioGroupOf(object)) SetButtonCheck(other, other == object ? BST_CHECKED : BST_UNCHECKED);
  }
  NotifyParent(object, BN_CLICKED);
}

LRESULT ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowObject* object = Obj(hwnd);
  if (!object) return 0;
  // Null for a group box, since QGroupBox is not a QAbstractButton; the text messages below
  // therefore have a second branch for it.
  auto* button = dynamic_cast<QAbstractButton*>(object->widget.data());
  switch (message) {
    case BM_GETCHECK:
      return GetButtonCheck(object);
    case BM_SETCHECK:
      SetButtonCheck(object, static_cast<int>(wParam));
      return 0;
    case BM_CLICK:
      // Goes through Qt's click, so the program's click takes the same path as the user's: Qt's
      // toggle, the connected handlers and BN_CLICKED. A disabled button ignores it.
      if (button && button->isEnabled()) button->click();
      return 0;
    case BM_GETSTATE:
      // The two low bits hold the check state and BST_PUSHED is added above them: a checked button
      // that is held down answers 1 | 4 = 5.
      return (GetButtonCheck(object) & 3) | (button && button->isDown() ? BST_PUSHED : 0);
    case BM_SETSTATE:
      if (button) button->setDown(wParam != 0);
      return 0;
    case BM_SETSTYLE: {
      // Replaces the low word, where the button's own styles are, and keeps the WS_ bits in the
      // high word. ButtonType reads the new type from now on, while the Qt widget remains the one
      // made at creation; of a push button, the default mark is brought into line.
      object->style = (object->style & ~0xFFFFu) | static_cast<DWORD>(wParam & 0xFFFF);
      if (auto* push = dynamic_cast<QPushButton*>(object->widget.data()))
        push->setDefault(ButtonType(object) == BS_DEFPUSHBUTTON);
      return 0;
    }
    case WM_SETTEXT:
      if (button) button->setText(TextParam(lParam));
      else if (auto* group = dynamic_cast<QGroupBox*>(object->widget.data())) group->setTitle(TextParam(lParam));
      return TRUE;
    case WM_GETTEXT:
      if (button) return CopyText(button->text(), wParam, lParam);
      if (auto* group = dynamic_cast<QGroupBox*>(object->widget.data())) return CopyText(group->title(), wParam, lParam);
      return 0;
    case WM_GETTEXTLENGTH:
      // The length is counted in bytes of the ANSI text without the terminator, the same measure
      // that CopyText returns, so a buffer of this length plus one takes the whole text.
      if (button) return static_cast<LRESULT>(ToAnsi(button->text()).size());
      if (auto* group = dynamic_cast<QGroupBox*>(object->widget.data()))
        return static_cast<LRESULT>(ToAnsi(group->title()).size());
      return 0;
    case WM_GETDLGCODE: {
      UINT type = ButtonType(object);
      // The answer tells the dialog code how to treat the button, for instance whether it can be
      // the default one. It is worked out from the current style, so it follows an earlier
      // BM_SETSTYLE.
      if (type == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
      if (type == BS_PUSHBUTTON || type == BS_OWNERDRAW) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
      if (IsRadio(object)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
      if (type == BS_GROUPBOX) return DLGC_STATIC;
      return DLGC_BUTTON;
    }
    case WM_SETFOCUS:
      // Focus notifications are sent to parents that asked for them with BS_NOTIFY; BN_CLICKED
      // does not depend on that style.
      if (object->style & BS_NOTIFY) NotifyParent(object, BN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      if (object->style & BS_NOTIFY) NotifyParent(object, BN_KILLFOCUS);
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

QWidget* CreateButton(DWORD style, const QString& text, QWidget* parent) {
  UINT type = style & BS_TYPEMASK;
  QAbstractButton* button = nullptr;
  switch (type) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE: {
      auto* box = new QCheckBox(text, parent);
      // A tristate box goes through three states when clicked, the others through two.
      box->setTristate(type == BS_3STATE || type == BS_AUTO3STATE);
      button = box;
      break;
    }
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: {
      auto* radio = new QRadioButton(text, parent);
      radio->setAutoExclusive(false);  // groups follow the template's WS_GROUP marks
      button = radio;
      break;
    }
    case BS_GROUPBOX: {
      auto* group = new QGroupBox(text, parent);
      // The controls inside a Windows group box are its siblings and not its children, so a frame
      // lying over them would catch their clicks. Mouse events pass through it instead.
      group->setAttribute(Qt::WA_TransparentForMouseEvents);
      // Returns early, because the focus policy and click handlers below are for QAbstractButton
      // and a group box has neither here.
      return group;
    }
    case BS_OWNERDRAW:
      button = new OwnerDrawButton(QString(), parent);
      break;
    default: {
      auto* push = new QPushButton(text, parent);
      // Qt makes push buttons in a QDialog take over the default role as the focus moves; with
      // this off, the role stays where BS_DEFPUSHBUTTON puts it.
      push->setAutoDefault(false);
      push->setDefault(type == BS_DEFPUSHBUTTON);
      // SetButtonCheck changes a push button only if it is checkable, so this decides whether
      // BM_SETCHECK has an effect on it.
      if (style & BS_PUSHLIKE) push->setCheckable(true);
      button = push;
      break;
    }
  }
  // Without WS_TABSTOP the button can still take the focus by a click but is left out of the Tab
  // order.
  button->setFocusPolicy((style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
  // Non-automatic check boxes and radios change only when the program says so.
  if (type == BS_CHECKBOX || type == BS_RADIOBUTTON || type == BS_3STATE) {
    // Qt runs handlers in the order in which they were connected, so this one must be connected
    // before the one that notifies. A BS_CHECKBOX clicked while unchecked is checked by Qt,
    // unchecked again here, and answers BST_UNCHECKED when the parent asks during BN_CLICKED.
    QObject::connect(button, &QAbstractButton::clicked, button, [button](bool) {
      WindowObject* object = WindowForWidget(button);
      if (!object) return;
      // Undo Qt's own toggle; the parent decides in its BN_CLICKED handler.
      QSignalBlocker block(button);
      button->toggle();
    });
  }
  // The button is also the context object of the connection, so the handler goes away with it and
  // the captured pointer cannot outlive the widget.
  QObject::connect(button, &QAbstractButton::clicked, button, [button](bool) {
    WindowObject* object = WindowForWidget(button);
    if (object && object->widget == button) ButtonClicked(object);
  });
  return button;
}

// ---- edit controls ----

// What the user may type: at most the limit, and only digits with ES_NUMBER. The program's
// own texts (WM_SETTEXT) are not held to it, as on Windows.
class EditValidator : public QValidator {
 public:
  EditValidator(bool digitsOnly, QObject* parent) : QValidator(parent), digitsOnly_(digitsOnly) {}
  // Counted in characters. EM_LIMITTEXT changes it, and a limit of 0 in that message brings back
  // this default.
  int limit = 32767;
  State validate(QString& input, int&) const override {
    // Invalid, rather than Intermediate, makes the line edit refuse the input at once. An empty
    // text passes both tests, so the field can be cleared.
    if (input.size() > limit) return Invalid;
    if (digitsOnly_)
      for (QChar c : input)
        if (!c.isDigit()) return Invalid;
    return Acceptable;
  }

 private:
  bool digitsOnly_;
};

EditValidator* ValidatorOf(QLineEdit* line) {
  // QLineEdit hands out its validator as const, but CreateEdit made it as an ordinary object, so
  // the limit may be changed through this pointer. For a null line, as with a multi-line edit, the
  // result is null.
  return line ? const_cast<EditValidator*>(dynamic_cast<const EditValidator*>(line->validator())) : nullptr;
}

LRESULT EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowObject* object = Obj(hwnd);
  if (!object) return 0;
  // Depending on ES_MULTILINE the widget is one or the other, so one of these two pointers is null
  // and the messages test them before use.
  auto* line = dynamic_cast<QLineEdit*>(object->widget.data());
  auto* multi = dynamic_cast<QPlainTextEdit*>(object->widget.data());
  switch (message) {
    case WM_SETTEXT: {
      QString text = TextParam(lParam);
      // No signal blocker is used in this procedure, unlike in the list and combo box ones,
      // because a text set by the program is to be reported with EN_CHANGE too.
      if (line) line->setText(text);
      if (multi) multi->setPlainText(text);
      return TRUE;
    }
    case WM_GETTEXT:
      return CopyText(line ? line->text() : (multi ? multi->toPlainText() : QString()), wParam, lParam);
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(ToAnsi(line ? line->text() : (multi ? multi->toPlainText() : QString())).size());
    case EM_SETSEL: {
      // The parameters are narrowed to 32 bits before they are compared, so -1 is recognised
      // whether it arrives sign-extended or as 0xFFFFFFFF in a 64-bit parameter.
      int start = static_cast<int>(static_cast<LONG>(wParam));
      int end = static_cast<int>(static_cast<LONG>(lParam));
      if (line) {
        if (start == -1) {
          line->deselect();
        } else {
          int length = static_cast<int>(line->text().size());
          // A negative end, or one past the text, means the end of the text. For "Hello" with
          // start 1 and end -1, end becomes 5 and setSelection(1, 4) selects "ello".
          if (end < 0 || end > length) end = length;
          start = std::clamp(start, 0, length);
          // Qt takes a start and a length, not two positions. The length is negative when end lies
          // before start, and Qt then selects backwards.
          line->setSelection(start, end - start);
        }
      }
      if (multi && start == 0 && end == -1) multi->selectAll();
      return 0;
    }
    case EM_GETSEL: {
      int start = 0, end = 0;
      if (line) {
        // With nothing selected, both ends are the cursor position, which is how a caller learns
        // where the cursor stands.
        start = line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
        end = line->hasSelectedText() ? line->selectionEnd() : start;
      }
      if (wParam) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(start);
      if (lParam) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(end);
      // The packed result has 16 bits for each end, so positions above 65535 arrive whole only
      // through the two pointers.
      return MAKELRESULT(start, end);
    }
    case EM_LIMITTEXT:
      // A limit of 0 means the default of 32767, and larger values are capped so that they fit an
      // int. The text already in the field is not shortened; the limit applies to later input.
      if (EditValidator* validator = ValidatorOf(line))
        validator->limit = wParam ? static_cast<int>(std::min<WPARAM>(wParam, 0x7FFFFFFE)) : 32767;
      return 0;
    case EM_GETLIMITTEXT: {
      EditValidator* validator = ValidatorOf(line);
      return validator ? validator->limit : 0;
    }
    case EM_SETREADONLY:
      if (line) line->setReadOnly(wParam != 0);
      if (multi) multi->setReadOnly(wParam != 0);
      // The style bit is kept in step with the widget, so code that reads the window's style sees
      // the present state and not the one at creation.
      if (wParam)
        object->style |= ES_READONLY;
      else
        object->style &= ~ES_READONLY;
      return TRUE;
    case EM_REPLACESEL:
      // Unlike setText, insert replaces the selection and asks the validator, so a text that would
      // break the limit or the digits-only rule is not taken over.
      if (line) line->insert(TextParam(lParam));
      if (multi) multi->insertPlainText(TextParam(lParam));
      return 0;
    case EM_GETMODIFY:
      // Qt sets this flag when the user edits and clears it on setText, so after WM_SETTEXT the
      // field counts as unmodified.
      return line ? line->isModified() : 0;
    case EM_SETMODIFY:
      if (line) line->setModified(wParam != 0);
      return 0;
    case WM_GETDLGCODE:
      // Asks the dialog code to leave characters and arrow keys to the field, where they would
      // otherwise move the focus between controls.
      return DLGC_HASSETSEL | DLGC_WANTCHARS | DLGC_WANTARROWS;
    case WM_SETFOCUS:
      NotifyParent(object, EN_SETFOCUS);
      // The parent's handler runs inside NotifyParent and may destroy this control, so the object
      // is written to only after checking that it is still live.
      if (IsLiveWindow(object)) object->defaultReached = true;
      return 0;
    case WM_KILLFOCUS:
      NotifyParent(object, EN_KILLFOCUS);
      if (IsLiveWindow(object)) object->defaultReached = true;
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

QWidget* CreateEdit(DWORD style, const QString& text, QWidget* parent) {
  // The multi-line control is set up separately and returned early; the validator, password mode
  // and alignment below belong to QLineEdit.
  if (style & ES_MULTILINE) {
    auto* edit = new QPlainTextEdit(text, parent);
    edit->setReadOnly(style & ES_READONLY);
    // The text was given to the constructor, before this connection exists, so the initial text
    // causes no EN_CHANGE.
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [edit] {
      WindowObject* object = WindowForWidget(edit);
      if (object && object->widget == edit) NotifyParent(object, EN_CHANGE);
    });
    return edit;
  }
  auto* edit = new QLineEdit(text, parent);
  edit->setReadOnly(style & ES_READONLY);
  if (style & ES_PASSWORD) edit->setEchoMode(QLineEdit::Password);
  // Installed even without ES_NUMBER, because it also holds the limit that EM_LIMITTEXT sets. The
  // edit is its parent and deletes it.
  edit->setValidator(new EditValidator((style & ES_NUMBER) != 0, edit));
  if (style & ES_CENTER)
    edit->setAlignment(Qt::AlignCenter);
  else if (style & ES_RIGHT)
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  edit->setFocusPolicy(Qt::StrongFocus);
  // Windows reports every change of the text, the program's own included.
  QObject::connect(edit, &QLineEdit::textChanged, edit, [edit](const QString&) {
    WindowObject* object = WindowForWidget(edit);
    // A handler that sets the text again during EN_CHANGE comes back here. That ends once it sets
    // the same text, because Qt emits textChanged only when the text differs.
    if (object && object->widget == edit) {
      NotifyParent(object, EN_UPDATE);
      // EN_UPDATE comes first, and its handler may already have destroyed the control.
      if (IsLiveWindow(object)) NotifyParent(object, EN_CHANGE);
    }
  });
  return edit;
}

// ---- statics ----

LRESULT StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowObject* object = Obj(hwnd);
  if (!object) return 0;
  // Null for the rectangle, frame and line types, which are plain QFrame widgets without a text to
  // show.
  auto* label = dynamic_cast<QLabel*>(object->widget.data());
  switch (message) {
    case WM_SETTEXT: {
      QString text = TextParam(lParam);
      // The window title keeps the text exactly as it was given, "&" marks included, and
      // WM_GETTEXT reads it from there. The label holds the version for display, from which the
      // original could not be restored.
      object->widget->setWindowTitle(text);
      if (label) label->setText((object->style & SS_NOPREFIX) ? text : WithoutMnemonic(text));
      return TRUE;
    }
    case WM_GETTEXT:
      return CopyText(object->widget->windowTitle(), wParam, lParam);
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(ToAnsi(object->widget->windowTitle()).size());
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    case WM_LBUTTONDOWN:
      // A static control reports clicks only when SS_NOTIFY asks for it.
      if (object->style & SS_NOTIFY) NotifyParent(object, STN_CLICKED);
      return 0;
    case WM_LBUTTONDBLCLK:
      if (object->style & SS_NOTIFY) NotifyParent(object, STN_DBLCLK);
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

QWidget* CreateStatic(DWORD style, const QString& text, QWidget* parent) {
  // The static type, too, is a number in the low bits, so it is compared as a whole, while
  // SS_NOPREFIX, SS_CENTERIMAGE and SS_SUNKEN are separate flags that may be added to it.
  UINT type = style & SS_TYPEMASK;
  switch (type) {
    case SS_BLACKRECT:
    case SS_GRAYRECT:
    case SS_WHITERECT:
    case SS_BLACKFRAME:
    case SS_GRAYFRAME:
    case SS_WHITEFRAME:
    case SS_ETCHEDFRAME:
    case SS_ETCHEDHORZ:
    case SS_ETCHEDVERT: {
      auto* frame = new QFrame(parent);
      frame->setFrameShape(type == SS_ETCHEDHORZ ? QFrame::HLine : (type == SS_ETCHEDVERT ? QFrame::VLine : QFrame::Box));
      frame->setFrameShadow((type == SS_ETCHEDFRAME || type == SS_ETCHEDHORZ || type == SS_ETCHEDVERT) ? QFrame::Sunken
                                                                                                     : QFrame::Plain);
      if (type == SS_BLACKRECT || type == SS_GRAYRECT || type == SS_WHITERECT) {
        // A child widget does not normally paint its own background, so without this the colour
        // set in the palette would not show.
        frame->setAutoFillBackground(true);
        QPalette palette = frame->palette();
        palette.setColor(QPalette::Window, type == SS_BLACKRECT ? Qt::black : (type == SS_GRAYRECT ? Qt::gray : Qt::white));
        frame->setPalette(palette);
      }
      // Nothing displays this title; it is the place from which StaticProc answers WM_GETTEXT.
      frame->setWindowTitle(text);
      return frame;
    }
    default:
      break;
  }
  auto* label = new QLabel(parent);
  label->setWindowTitle(text);
  bool image = type == SS_ICON || type == SS_BITMAP;
  // Icon and bitmap labels start without visible text, because their text is kept in the title
  // alone.
  if (!image) label->setText((style & SS_NOPREFIX) ? text : WithoutMnemonic(text));
  Qt::Alignment align = Qt::AlignTop;
  if (type == SS_CENTER)
    align |= Qt::AlignHCenter;
  else if (type == SS_RIGHT)
    align |= Qt::AlignRight;
  else
    align |= Qt::AlignLeft;
  // Top alignment has to be taken out before vertical centring is put in, since the two exclude
  // each other. The horizontal part stays as it is.
  if (style & SS_CENTERIMAGE) align = (align & ~Qt::AlignTop) | Qt::AlignVCenter;
  label->setAlignment(align);
  // Only the three plain text types wrap; the remaining types keep their text on one line.
  label->setWordWrap(type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT);
  if (style & SS_SUNKEN) label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  return label;
}

// ---- list boxes ----

// List boxes and combo boxes search and sort their items alike.
template <class ItemText>
int SortedRow(int count, const QString& text, ItemText itemText) {
  // Stops at the first item that sorts after the text, which relies on the items being in order
  // already. Equal items are passed, so a new one goes behind them: adding "pear" to "apple",
  // "Pear" gives row 2. Case plays no part in the order.
  int row = 0;
  while (row < count && QString::compare(itemText(row), text, Qt::CaseInsensitive) <= 0) ++row;
  return row;
}

// Starts after `start` and wraps around, as Windows does; exact or by prefix, ignoring case.
template <class ItemText>
int FindItem(int count, int start, const QString& text, bool exact, ItemText itemText) {
  for (int i = 0; i < count; ++i) {
    // The start row itself is tried last: with 5 items and start 3 the rows are 4, 0, 1, 2, 3. A
    // start of -1 begins at row 0. With no items the loop does not run, so there is no division by
    // zero.
    int row = (start + 1 + i + count) % count;
    QString item = itemText(row);
    if (exact ? item.compare(text, Qt::CaseInsensitive) == 0 : item.startsWith(text, Qt::CaseInsensitive)) return row;
  }
  return -1;
}

int InsertSorted(QListWidget* list, const QString& text) {
  int row = SortedRow(list->count(), text, [list](int r) { return list->item(r)->text(); });
  list->insertItem(row, text);
  return row;
}

LRESULT ListBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowObject* object = Obj(hwnd);
  auto* list = WidgetAs<QListWidget>(hwnd);
  if (!object || !list) return DefWindowProc(hwnd, message, wParam, lParam);
  // Narrowed through a signed type, so that -1, which several messages use for "none" or "at the
  // end", is still -1 when compared.
  int index = static_cast<int>(static_cast<LONG_PTR>(wParam));
  // Changes made by the program must not reach the handlers that send LBN_SELCHANGE, so the list's
  // signals are held back until the procedure returns. The item model's own signals are not
  // affected, and the view still updates.
  QSignalBlocker block(list);
  switch (message) {
    case LB_ADDSTRING:
      // With LBS_SORT the row depends on the text, and the caller needs the returned row to attach
      // item data to the right item.
      if (object->style & LBS_SORT) return InsertSorted(list, TextParam(lParam));
      list->addItem(TextParam(lParam));
      return list->count() - 1;
    case LB_INSERTSTRING:
      // An index of -1 or one outside the list appends. LBS_SORT is not considered here: the
      // caller chooses the place.
      if (index < 0 || index > list->count()) index = list->count();
      list->insertItem(index, TextParam(lParam));
      return index;
    case LB_DELETESTRING:
      if (index < 0 || index >= list->count()) return LB_ERR;
      // takeItem removes the item from the list but hands its ownership to the caller, so it must
      // be deleted here.
      delete list->takeItem(index);
      return list->count();
    case LB_RESETCONTENT:
      list->clear();
      return 0;
    case LB_GETCOUNT:
      return list->count();
    case LB_SETCURSEL:
      if (index < 0 || index >= list->count()) {
        list->setCurrentRow(-1);
        list->clearSelection();
        return index == -1 ? 0 : LB_ERR;
      }
      list->setCurrentRow(index);
      return index;
    case LB_GETCURSEL: {
      int row = list->currentRow();
      // Qt keeps the current row apart from the selection, and a row can be current without being
      // selected, so both are checked.
      return (row >= 0 && list->item(row)->isSelected()) ? row : LB_ERR;
    }
    case LB_GETTEXT:
      if (index < 0 || index >= list->count()) return LB_ERR;
      // LB_GETTEXT carries no buffer size, so no real bound can be passed on. The caller's buffer
      // must hold the length given by LB_GETTEXTLEN plus one byte for the terminator.
      return CopyText(list->item(index)->text(), 0x7FFFFFFF, lParam);
    case LB_GETTEXTLEN:
      if (index < 0 || index >= list->count()) return LB_ERR;
      return static_cast<LRESULT>(ToAnsi(list->item(index)->text()).size());
    case LB_SETITEMDATA:
      if (index < 0 || index >= list->count()) return LB_ERR;
      // Stored as a 64-bit number, so that a pointer fits as well as an integer. LB_GETITEMDATA
      // answers 0 for an item that never had data set.
      list->item(index)->setData(Qt::UserRole, QVariant::fromValue<qulonglong>(static_cast<qulonglong>(lParam)));
      return 0;
    case LB_GETITEMDATA:
      if (index < 0 || index >= list->count()) return LB_ERR;
      return static_cast<LRESULT>(list->item(index)->data(Qt::UserRole).toULongLong());
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
    case LB_SELECTSTRING: {
      // For these messages the index is the row after which the search begins. LB_FINDSTRINGEXACT
      // wants the whole text, the other two a prefix, so "ap" finds "Apple".
      int row = FindItem(list->count(), index, TextParam(lParam), message == LB_FINDSTRINGEXACT,
                         [list](int r) { return list->item(r)->text(); });
      if (row < 0) return LB_ERR;
      if (message == LB_SELECTSTRING) list->setCurrentRow(row);
      return row;
    }
    case LB_SETTOPINDEX:
      if (index >= 0 && index < list->count()) list->scrollToItem(list->item(index), QAbstractItemView::PositionAtTop);
      return 0;
    case LB_GETTOPINDEX: {
      // The item at the viewport's upper left corner is the topmost visible one. An empty list has
      // none there, and the answer is then 0.
      QListWidgetItem* top = list->itemAt(0, 0);
      return top ? list->row(top) : 0;
    }
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

QWidget* CreateListBox(DWORD style, QWidget* parent) {
  auto* list = new QListWidget(parent);
  list->setSelectionMode((style & LBS_NOSEL) ? QAbstractItemView::NoSelection : QAbstractItemView::SingleSelection);
  list->setFocusPolicy(Qt::StrongFocus);
  // Without LBS_NOTIFY no handler is connected, so the parent hears nothing of the user's
  // selections.
  if (style & LBS_NOTIFY) {
    QObject::connect(list, &QListWidget::currentRowChanged, list, [list](int) {
      WindowObject* object = WindowForWidget(list);
      if (object && object->widget == list) NotifyParent(object, LBN_SELCHANGE);
    });
    QObject::connect(list, &QListWidget::itemDoubleClicked, list, [list](QListWidgetItem*) {
      WindowObject* object = WindowForWidget(list);
      if (object && object->widget == list) NotifyParent(object, LBN_DBLCLK);
    });
  }
  return list;
}

// ---- combo boxes ----

class ComboWidget : public QComboBox {
 public:
  using QComboBox::QComboBox;
  void showPopup() override {
    // The parent is told before the list opens, so it can fill the list in its CBN_DROPDOWN
    // handler. If that handler destroys the control, the popup is not opened.
    if (WindowObject* object = Object()) {
      NotifyParent(object, CBN_DROPDOWN);
      if (!IsLiveWindow(object)) return;
    }
    EnterModalLoop();
    QComboBox::showPopup();
  }
  void hidePopup() override {
    QComboBox::hidePopup();
    LeaveModalLoop();
    if (WindowObject* object = Object()) NotifyParent(object, CBN_CLOSEUP);
  }
  // Null as long as no window has this widget as its own. IsOwnerDrawn and IsVariable then answer
  // false, and painting and size hints fall back to what QComboBox does.
  WindowObject* Object() const {
    WindowObject* object = WindowForWidget(this);
    return object && object->widget == this ? object : nullptr;
  }
  bool IsOwnerDrawn() const {
    WindowObject* object = Object();
    return object && (object->style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0;
  }
  bool IsVariable() const {
    WindowObject* object = Object();
    return object && (object->style & CBS_OWNERDRAWVARIABLE) != 0;
  }
  // Row -1, meaning no selection, and rows outside the list give 0 instead of reading an item that
  // does not exist.
  ULONG_PTR DataOf(int row) const {
    return row >= 0 && row < count() ? static_cast<ULONG_PTR>(itemData(row).toULongLong()) : 0;
  }
  // The height of a list item: the one set, else what the owner measures (once for a list of
  // one height, as Windows asks once), else the font's.
  int ListItemHeight(int row) {
    const bool variable = IsVariable();
    if (variable) {
      auto set = m_rowHeights.find(row);
      if (set != m_rowHeights.end()) return set->second;
    } else if (m_itemHeight > 0) {
      return m_itemHeight;
    }
    // The value the owner finds in the structure when it is asked, and so the result if it leaves
    // the height alone.
    int height = fontMetrics().height() + 2;
    if (WindowObject* object = Object(); object && object->parent && IsOwnerDrawn()) {
      MEASUREITEMSTRUCT measure{};
      measure.CtlType = ODT_COMBOBOX;
      measure.CtlID = object->id;
      // In a list of one height, item 0 stands for all the rows; in a variable list the row in
      // question is asked about.
      measure.itemID = variable ? static_cast<UINT>(row) : 0;
      measure.itemHeight = static_cast<UINT>(height);
      measure.itemData = DataOf(variable ? row : 0);
      SendMessage(object->parent->Handle(), WM_MEASUREITEM, object->id, reinterpret_cast<LPARAM>(&measure));
      // Only heights from 1 to 255 are taken from the owner: an answer of 20 is used, while 0 or
      // 300 leaves the font's height in place. SetItemHeight accepts the same range.
      if (measure.itemHeight > 0 && measure.itemHeight < 256) height = static_cast<int>(measure.itemHeight);
    }
    // The result is remembered, so the owner is not asked again at each layout. A list that is not
    // owner-drawn is not remembered and goes on following the font.
    if (variable)
      m_rowHeights[row] = height;
    else if (IsOwnerDrawn())
      m_itemHeight = height;
    return height;
  }
  int FieldHeight() const { return m_fieldHeight > 0 ? m_fieldHeight : fontMetrics().height() + 2; }
  // -1: the selection field, which the box grows or shrinks to; else a list item.
  LRESULT SetItemHeight(int index, int height) {
    // Refused before anything is stored, so a bad height leaves the earlier one in force.
    if (height <= 0 || height >= 256) return CB_ERR;
    if (index < 0) {
      m_fieldHeight = height;
      // The height given is that of the field alone, so the widget also needs what the style puts
      // around it: a height of 18 with a frame of 6 makes the box 24 high.
      if (IsOwnerDrawn()) resize(width(), height + FieldFrame());
    } else if (IsVariable()) {
      m_rowHeights[index] = height;
    } else {
      m_itemHeight = height;
    }
    // Makes the list ask the delegate for its size hints again; without it an already laid out
    // list would keep its old row heights.
    if (view()) view()->doItemsLayout();
    update();
    return 0;
  }
  // Heights are kept by row number, so after an insertion or a deletion the moved rows would take
  // over the height of a neighbour. Rows without an entry are measured again when next needed.
  void ForgetRowHeights() { m_rowHeights.clear(); }
  QSize sizeHint() const override {
    QSize hint = QComboBox::sizeHint();
    // Keeps a layout from undoing the height that SetItemHeight gave the box.
    if (IsOwnerDrawn() && m_fieldHeight > 0) hint.setHeight(m_fieldHeight + FieldFrame());
    return hint;
  }
  // The owner draws the item in one image: the list's items and the selection field.
  void DrawItem(QPainter* painter, const QRect& rect, int row, UINT state) {
    WindowObject* object = Object();
    // An empty rectangle would give an image without pixels, which could not be drawn on.
    if (!object || rect.isEmpty()) return;
    QImage pixels(rect.size(), QImage::Format_RGB32);
    // The owner finds the usual background for the item's state already in place and may draw only
    // text or a picture over it.
    pixels.fill(SystemColour((state & ODS_SELECTED) ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_COMBOBOX;
    // An item number of -1 tells the owner that nothing is selected, and its data is then 0; this
    // happens when the field is drawn while currentIndex() is -1.
    item.itemID = row >= 0 ? static_cast<UINT>(row) : static_cast<UINT>(-1);
    item.itemAction = ODA_DRAWENTIRE;
    item.itemState = state | (isEnabled() ? 0 : ODS_DISABLED);
    item.itemData = DataOf(row);
    DrawByOwner(object, pixels, item);
    // The owner draws with its origin at 0, 0 whatever the row, and the finished image is then
    // placed at the item's rectangle.
    painter->drawImage(rect.topLeft(), pixels);
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    if (!IsOwnerDrawn()) {
      QComboBox::paintEvent(event);
      return;
    }
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // Text and icon are removed so that the style contributes the frame and the arrow, and the
    // content of the field is left to the owner.
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    // A field with the focus is drawn as selected, as closed Windows combo boxes show it.
    // ODS_COMBOBOXEDIT lets the owner tell the field from a row of the list.
    const UINT focus = hasFocus() ? ODS_SELECTED | ODS_FOCUS : 0;
    DrawItem(&painter, field, currentIndex(), ODS_COMBOBOXEDIT | focus);
  }

 private:
  // What the style takes around the selection field, in height.
  int FieldFrame() const {
    // Asks the style for the edit field of an imagined box 100 pixels high and takes the rest as
    // frame: a field of 94 means a frame of 6. This relies on the frame having the same height for
    // boxes of other sizes.
    QStyleOptionComboBox option;
    initStyleOption(&option);
    constexpr int kProbe = 100;
    option.rect = QRect(0, 0, std::max(width(), 1), kProbe);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    return std::clamp(kProbe - field.height(), 0, kProbe);
  }
  // Zero here and in the next field means that no height has been set or measured yet.
  int m_fieldHeight = 0;
  int m_itemHeight = 0;
  // Used for CBS_OWNERDRAWVARIABLE alone, with the row as key; a row without an entry has not been
  // measured.
  std::map<int, int> m_rowHeights;
};

// The list of an owner-drawn combo box: its items are drawn and measured by the owner.
class OwnerDrawComboDelegate : public QAbstractItemDelegate {
 public:
  // The combo box is the delegate's parent, so the delegate goes with it and the plain pointer
  // remains usable.
  explicit OwnerDrawComboDelegate(ComboWidget* combo) : QAbstractItemDelegate(combo), m_combo(combo) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // Only selection and focus are taken from the view; DrawItem adds ODS_DISABLED itself.
    const UINT state = ((option.state & QStyle::State_Selected) ? ODS_SELECTED : 0) |
                       ((option.state & QStyle::State_HasFocus) ? ODS_FOCUS : 0);
    m_combo->DrawItem(painter, option.rect, index.row(), state);
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // The row is made at least as wide as the box. The height may send WM_MEASUREITEM to the
    // parent, so the owner can be called in the middle of a layout.
    return QSize(std::max(option.rect.width(), m_combo->width()), m_combo->ListItemHeight(index.row()));
  }

 private:
  ComboWidget* m_combo;
};

int InsertSortedCombo(QComboBox* combo, const QString& text) {
  int row = SortedRow(combo->count(), text, [combo](int r) { return combo->itemText(r); });
  combo->insertItem(row, text);
  return row;
}

LRESULT ComboBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowObject* object = Obj(hwnd);
  auto* combo = WidgetAs<ComboWidget>(hwnd);
  if (!object || !combo) return DefWindowProc(hwnd, message, wParam, lParam);
  int index = static_cast<int>(static_cast<LONG_PTR>(wParam));
  // Holds back the combo box's own signals, so the program's changes of text or selection do not
  // come back as notifications. CBN_DROPDOWN and CBN_CLOSEUP are sent directly by showPopup and
  // hidePopup and are still heard after CB_SHOWDROPDOWN.
  QSignalBlocker block(combo);
  switch (message) {
    case CB_ADDSTRING: {
      int at;
      if (object->style & CBS_SORT) {
        at = InsertSortedCombo(combo, TextParam(lParam));
      } else {
        combo->addItem(TextParam(lParam));
        at = combo->count() - 1;
      }
      // Windows leaves a new list without a selection; Qt selects the first item.
      if (combo->count() == 1 && !combo->isEditable()) combo->setCurrentIndex(-1);
      return at;
    }
    case CB_INSERTSTRING:
      // As in the list box, -1 or an index outside the list appends, and CBS_SORT is not
      // considered.
      if (index < 0 || index > combo->count()) index = combo->count();
      combo->insertItem(index, TextParam(lParam));
      combo->ForgetRowHeights();
      if (combo->count() == 1 && !combo->isEditable()) combo->setCurrentIndex(-1);
      return index;
    case CB_DELETESTRING:
      if (index < 0 || index >= combo->count()) return CB_ERR;
      combo->removeItem(index);
      combo->ForgetRowHeights();
      return combo->count();
    case CB_RESETCONTENT:
      combo->clear();
      combo->ForgetRowHeights();
      return 0;
    case CB_GETCOUNT:
      return combo->count();
    case CB_SETCURSEL:
      if (index < 0 || index >= combo->count()) {
        // An index outside the list clears the selection as well as returning CB_ERR; -1 is the
        // usual way to ask for that.
        combo->setCurrentIndex(-1);
        return CB_ERR;
      }
      combo->setCurrentIndex(index);
      return index;
    case CB_GETCURSEL:
      return combo->currentIndex() >= 0 ? combo->currentIndex() : CB_ERR;
    case CB_GETLBTEXT:
      if (index < 0 || index >= combo->count()) return CB_ERR;
      // The message carries no buffer size; the caller must provide CB_GETLBTEXTLEN plus one byte.
      return CopyText(combo->itemText(index), 0x7FFFFFFF, lParam);
    case CB_GETLBTEXTLEN:
      if (index < 0 || index >= combo->count()) return CB_ERR;
      return static_cast<LRESULT>(ToAnsi(combo->itemText(index)).size());
    case CB_SETITEMDATA:
      if (index < 0 || index >= combo->count()) return CB_ERR;
      combo->setItemData(index, QVariant::fromValue<qulonglong>(static_cast<qulonglong>(lParam)));
      return 0;
    case CB_GETITEMDATA:
      if (index < 0 || index >= combo->count()) return CB_ERR;
      return static_cast<LRESULT>(combo->itemData(index).toULongLong());
    case CB_FINDSTRING:
    case CB_FINDSTRINGEXACT:
    case CB_SELECTSTRING: {
      int row = FindItem(combo->count(), index, TextParam(lParam), message == CB_FINDSTRINGEXACT,
                         [combo](int r) { return combo->itemText(r); });
      if (row < 0) return CB_ERR;
      if (message == CB_SELECTSTRING) combo->setCurrentIndex(row);
      return row;
    }
    case CB_SHOWDROPDOWN:
      if (wParam)
        combo->showPopup();
      else
        combo->hidePopup();
      return TRUE;
    case CB_GETDROPPEDSTATE:
      return combo->view() && combo->view()->isVisible();
    case CB_SETITEMHEIGHT:
      // Index -1 means the selection field, which is why the index is not checked against the item
      // count here.
      return combo->SetItemHeight(index, static_cast<int>(lParam));
    case CB_GETITEMHEIGHT:
      return index < 0 ? combo->FieldHeight() : combo->ListItemHeight(index);
    case CB_LIMITTEXT:
      // Without an edit field there is nothing to limit. As in the edit control, 0 stands for the
      // default of 32767.
      if (combo->lineEdit()) combo->lineEdit()->setMaxLength(wParam ? static_cast<int>(wParam) : 32767);
      return TRUE;
    case WM_SETTEXT:
      // A combo box without an edit field shows the text of its selected item, so a text of its
      // own cannot be set.
      if (combo->isEditable()) {
        combo->setEditText(TextParam(lParam));
        return TRUE;
      }
      return CB_ERR;
    case WM_GETTEXT:
      return CopyText(combo->currentText(), wParam, lParam);
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(ToAnsi(combo->currentText()).size());
    case WM_SETFOCUS:
      NotifyParent(object, CBN_SETFOCUS);
      // The CBN_SETFOCUS handler may have destroyed the control, hence the check before the object
      // is touched.
      if (IsLiveWindow(object)) object->defaultReached = true;
      return 0;
    case WM_KILLFOCUS:
      NotifyParent(object, CBN_KILLFOCUS);
      if (IsLiveWindow(object)) object->defaultReached = true;
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

QWidget* CreateComboBox(DWORD style, QWidget* parent) {
  auto* combo = new ComboWidget(parent);
  // CBS_SIMPLE, CBS_DROPDOWN and CBS_DROPDOWNLIST are the numbers 1, 2 and 3, not flags. Testing
  // the bit of CBS_DROPDOWN alone would also match CBS_DROPDOWNLIST.
  UINT kind = style & 3;
  combo->setEditable(kind == CBS_DROPDOWN || kind == CBS_SIMPLE);
  // By default Qt adds a typed text to the list on Enter; here the list's content is the program's
  // business.
  combo->setInsertPolicy(QComboBox::NoInsert);
  combo->setFocusPolicy(Qt::StrongFocus);
  combo->setMaxVisibleItems(12);
  // The delegate draws and measures the rows of the list, while the closed field is drawn in
  // ComboWidget::paintEvent; both end in DrawItem.
  if (style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) combo->setItemDelegate(new OwnerDrawComboDelegate(combo));
  // The user's choices notify; the program's own selections do not, as on Windows.
  QObject::connect(combo, QOverload<int>::of(&QComboBox::activated), combo, [combo](int) {
    WindowObject* object = WindowForWidget(combo);
    if (!object || object->widget != combo) return;
    NotifyParent(object, CBN_SELCHANGE);
    // The first notification may end in the destruction of the control, so the second is sent only
    // if it is still live.
    if (IsLiveWindow(object)) NotifyParent(object, CBN_SELENDOK);
  });
  if (combo->isEditable()) {
    // WM_SETTEXT does not arrive here, because ComboBoxProc blocks the signals meanwhile. That
    // differs from the edit control, which reports the program's texts too.
    QObject::connect(combo, &QComboBox::editTextChanged, combo, [combo](const QString&) {
      WindowObject* object = WindowForWidget(combo);
      if (object && object->widget == combo) NotifyParent(object, CBN_EDITCHANGE);
    });
  }
  return combo;
}

// ---- sliders (track bars) ----

void NotifyScroll(WindowObject* object, UINT code, int pos) {
  // Scroll messages name the control by its handle in lParam. The position shares wParam with the
  // code and keeps just its low 16 bits, so a parent with a larger range has to ask the control
  // itself.
  if (!object || !object->parent) return;
  bool vertical = false;
  if (auto* slider = dynamic_cast<QAbstractSlider*>(object->widget.data()))
    vertical = slider->orientation() == Qt::Vertical;
  SendMessage(object->parent->Handle(), vertical ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, pos),
              reinterpret_cast<LPARAM>(object->Handle()));
}

// One table serves both directions, because the horizontal codes have the same values as the
// vertical ones: SB_LINERIGHT equals SB_LINEDOWN, and SB_LEFT equals SB_TOP.
UINT ScrollCodeOf(int action) {
  switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
      return SB_LINEDOWN;
    case QAbstractSlider::SliderSingleStepSub:
      return SB_LINEUP;
    case QAbstractSlider::SliderPageStepAdd:
      return SB_PAGEDOWN;
    case QAbstractSlider::SliderPageStepSub:
      return SB_PAGEUP;
    case QAbstractSlider::SliderToMinimum:
      return SB_TOP;
    case QAbstractSlider::SliderToMaximum:
      return SB_BOTTOM;
    case QAbstractSlider::SliderMove:
      return SB_THUMBTRACK;
    default:
      return SB_ENDSCROLL;
  }
}

void ConnectScrollNotifications(QAbstractSlider* slider) {
  QObject::connect(slider, &QAbstractSlider::actionTriggered, slider, [slider](int action) {
    WindowObject* object = WindowForWidget(slider);
    if (!object || object->widget != slider) return;
    // The position is the new one when the parent hears of it.
    {
      QSignalBlocker block(slider);
      // Qt emits actionTriggered when sliderPosition has moved but value has not. Without this
      // step, a parent that asks for the position in its handler would get the old one.
      slider->setValue(slider->sliderPosition());
    }
    UINT code = ScrollCodeOf(action);
    // Only a drag carries its position in the message. A press on an arrow key gives SB_LINEDOWN
    // followed by SB_ENDSCROLL, whereas during a drag SB_ENDSCROLL waits until the thumb is
    // released.
    NotifyScroll(object, code, code == SB_THUMBTRACK ? slider->sliderPosition() : 0);
    if (code != SB_THUMBTRACK && IsLiveWindow(object)) NotifyScroll(object, SB_ENDSCROLL, 0);
  });
  QObject::connect(slider, &QAbstractSlider::sliderReleased, slider, [slider] {
    WindowObject* object = WindowForWidget(slider);
    if (!object || object->widget != slider) return;
    // Ends a drag: after the SB_THUMBTRACK messages, releasing at 40 sends SB_THUMBPOSITION with
    // 40 and then SB_ENDSCROLL.
    NotifyScroll(object, SB_THUMBPOSITION, slider->value());
    if (IsLiveWindow(object)) NotifyScroll(object, SB_ENDSCROLL, 0);
  });
}

// A track bar keeps its selection band, which it draws on its groove under the thumb when
// its style asks for one.
class TrackBarWidget : public QSlider {
 public:
  TrackBarWidget(DWORD style, QWidget* parent)
      : QSlider((style & TBS_VERT) ? Qt::Vertical : Qt::Horizontal, parent), bandShown_((style & TBS_ENABLESELRANGE) != 0) {}

  // The selection is stored as the program gives it, even outside the range, and is limited only
  // when it is drawn.
  int selStart = 0;
  int selEnd = 0;

 protected:
  void paintEvent(QPaintEvent* event) override {
    // An empty or reversed selection has no band, and neither has the initial 0 to 0; Qt then
    // paints the whole slider.
    if (!bandShown_ || selEnd <= selStart) {
      QSlider::paintEvent(event);
      return;
    }
    QStylePainter painter(this);
    QStyleOptionSlider option;
    initStyleOption(&option);
    // The slider is painted in layers: groove and ticks, then the band, then the thumb, so that
    // the band never covers the thumb.
    option.subControls = QStyle::SC_SliderGroove;
    if (tickPosition() != QSlider::NoTicks) option.subControls |= QStyle::SC_SliderTickmarks;
    painter.drawComplexControl(QStyle::CC_Slider, option);
    const QRect groove = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    const bool horizontal = orientation() == Qt::Horizontal;
    // Positions map to where the thumb's centre stands at them.
    const int span = horizontal ? groove.width() - handle.width() : groove.height() - handle.height();
    // The thumb's centre cannot reach the ends of the groove, so the usable span is shorter by one
    // thumb. With a groove of 200 from 0, a thumb of 20 and a range of 0 to 100, the value 50
    // gives 90 + 0 + 10 = 100. In an inverted slider, larger values may give smaller coordinates.
    auto at = [&](int value) {
      value = std::clamp(value, minimum(), maximum());
      return QStyle::sliderPositionFromValue(minimum(), maximum(), value, span, option.upsideDown) +
             (horizontal ? groove.left() + handle.width() / 2 : groove.top() + handle.height() / 2);
    };
    // The band runs beside the groove, which the style may fill up to the thumb itself, with a
    // mark at each end.
    const int a = std::min(at(selStart), at(selEnd)), b = std::max(at(selStart), at(selEnd));
    const QColor colour = palette().color(QPalette::Highlight);
    if (horizontal) {
      // QRect built from two points includes both, so the band is 3 pixels thick and the end marks
      // are 9 high. For a groove centre at 10, the band covers rows 14 to 16 and the marks rows 8
      // to 16.
      const int y = groove.center().y() + 4;
      painter.fillRect(QRect(QPoint(a, y), QPoint(b, y + 2)), colour);
      painter.fillRect(QRect(QPoint(a, y - 6), QPoint(a, y + 2)), colour);
      painter.fillRect(QRect(QPoint(b, y - 6), QPoint(b, y + 2)), colour);
    } else {
      const int x = groove.center().x() + 4;
      painter.fillRect(QRect(QPoint(x, a), QPoint(x + 2, b)), colour);
      painter.fillRect(QRect(QPoint(x - 6, a), QPoint(x + 2, a)), colour);
      painter.fillRect(QRect(QPoint(x - 6, b), QPoint(x + 2, b)), colour);
    }
    option.subControls = QStyle::SC_SliderHandle;
    painter.drawComplexControl(QStyle::CC_Slider, option);
  }

 private:
  bool bandShown_;
};

LRESULT TrackBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* slider = WidgetAs<TrackBarWidget>(hwnd);
  if (!slider) return DefWindowProc(hwnd, message, wParam, lParam);
  // A position or range set by the program is not to be reported to the parent as if the user had
  // scrolled.
  QSignalBlocker block(slider);
  switch (message) {
    case TBM_GETPOS:
      return slider->value();
    case TBM_SETPOS:
      slider->setValue(static_cast<int>(lParam));
      return 0;
    case TBM_SETRANGE:
      // The two words are read as signed 16-bit numbers, so that a range may begin below zero:
      // 0xFFF6 is -10.
      slider->setRange(static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam)));
      return 0;
    case TBM_SETRANGEMIN:
      slider->setMinimum(static_cast<int>(lParam));
      return 0;
    case TBM_SETRANGEMAX:
      slider->setMaximum(static_cast<int>(lParam));
      return 0;
    case TBM_GETRANGEMIN:
      return slider->minimum();
    case TBM_GETRANGEMAX:
      return slider->maximum();
    case TBM_SETPAGESIZE: {
      int old = slider->pageStep();
      slider->setPageStep(static_cast<int>(lParam));
      return old;
    }
    case TBM_GETPAGESIZE:
      return slider->pageStep();
    case TBM_SETLINESIZE: {
      int old = slider->singleStep();
      slider->setSingleStep(static_cast<int>(lParam));
      return old;
    }
    case TBM_GETLINESIZE:
      return slider->singleStep();
    case TBM_SETTICFREQ:
      slider->setTickInterval(static_cast<int>(wParam));
      return 0;
    case TBM_SETTIC:
    case TBM_CLEARTICS:
      return TRUE;
    case TBM_SETSEL:
      slider->selStart = static_cast<SHORT>(LOWORD(lParam));
      slider->selEnd = static_cast<SHORT>(HIWORD(lParam));
      // wParam says whether to redraw at once, so a program can set both ends and pay for a single
      // repaint.
      if (wParam) slider->update();
      return 0;
    case TBM_SETSELSTART:
      slider->selStart = static_cast<int>(lParam);
      if (wParam) slider->update();
      return 0;
    case TBM_SETSELEND:
      slider->selEnd = static_cast<int>(lParam);
      if (wParam) slider->update();
      return 0;
    case TBM_GETSELSTART:
      return slider->selStart;
    case TBM_GETSELEND:
      return slider->selEnd;
    case TBM_CLEARSEL:
      slider->selStart = slider->selEnd = 0;
      if (wParam) slider->update();
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

QWidget* CreateTrackBar(DWORD style, QWidget* parent) {
  auto* slider = new TrackBarWidget(style, parent);
  if (style & TBS_VERT) {
    // A vertical track bar has its minimum at the top.
    slider->setInvertedAppearance(true);
    // Keys and wheel must follow the inverted look: Down then raises the value and moves the thumb
    // down, towards the maximum.
    slider->setInvertedControls(true);
  }
  slider->setRange(0, 100);
  slider->setPageStep(20);  // a fifth of the default range, as Windows sets it
  if (style & TBS_AUTOTICKS) slider->setTickPosition((style & TBS_BOTH) ? QSlider::TicksBothSides : QSlider::TicksBelow);
  slider->setFocusPolicy((style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
  // Connected after the range and page size are set; from here on the user's actions go to the
  // parent as WM_HSCROLL or WM_VSCROLL.
  ConnectScrollNotifications(slider);
  return slider;
}

// ---- up-down controls ----

class UpDownWidget : public QWidget {
 public:
  UpDownWidget(DWORD style, QWidget* parent) : QWidget(parent), style_(style) {
    auto* layout = (style & UDS_HORZ) ? static_cast<QBoxLayout*>(new QHBoxLayout(this))
                                      : static_cast<QBoxLayout*>(new QVBoxLayout(this));
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    up_ = new QToolButton(this);
    down_ = new QToolButton(this);
    up_->setArrowType((style & UDS_HORZ) ? Qt::RightArrow : Qt::UpArrow);
    down_->setArrowType((style & UDS_HORZ) ? Qt::LeftArrow : Qt::DownArrow);
    for (QToolButton* b : {up_, down_}) {
      // Holding an arrow emits clicked again and again, and each of these runs a full Step with
      // its notifications.
      b->setAutoRepeat(true);
      // The focus stays where it is, for example in the buddy, while the arrows are used.
      b->setFocusPolicy(Qt::NoFocus);
      b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }
    // In a horizontal control the left arrow lowers the value and comes first; in a vertical one
    // the upper arrow raises it and comes first.
    if (style & UDS_HORZ) {
      layout->addWidget(down_);
      layout->addWidget(up_);
    } else {
      layout->addWidget(up_);
      layout->addWidget(down_);
    }
    QObject::connect(up_, &QToolButton::clicked, this, [this] { Step(+1); });
    QObject::connect(down_, &QToolButton::clicked, this, [this] { Step(-1); });
  }

  int lower = 100;  // the control's default range runs from 100 down to 0
  int upper = 0;
  // The last known position. With UDS_SETBUDDYINT the buddy's text has precedence, so read it
  // through Position().
  int pos = 0;
  // Kept as a handle and checked with IsWindow before use, since the buddy may be destroyed before
  // this control.
  HWND buddy = nullptr;

  int Position() {
    // With a buddy that shows the number, the buddy's text is the position.
    if ((style_ & UDS_SETBUDDYINT) && IsWindow(buddy)) {
      BOOL ok = FALSE;
      std::string text = GetWindowTextString(buddy);
      std::string digits;
      for (char c : text)
        if (c != ',') digits += c;
      char* end = nullptr;
      long value = std::strtol(digits.c_str(), &end, 10);
      // The whole text has to be a number: an empty field or "12a" leaves the last position in
      // force. A number outside the range is limited, so "250" in a range of 0 to 100 counts as
      // 100.
      ok = !digits.empty() && end && *end == 0;
      if (ok) pos = Clamp(static_cast<int>(value));
    }
    return pos;
  }
  // The range may run downwards, as the default from 100 to 0 does, and std::clamp needs its
  // bounds in ascending order.
  int Clamp(int value) const { return std::clamp(value, std::min(lower, upper), std::max(lower, upper)); }
  void SetPosition(int value) {
    pos = Clamp(value);
    ShowInBuddy();
  }
  void ShowInBuddy() {
    // Setting a different text in an edit control makes it send EN_UPDATE and EN_CHANGE, so the
    // program's code can run inside this call.
    if ((style_ & UDS_SETBUDDYINT) && IsWindow(buddy)) SetWindowText(buddy, std::to_string(pos).c_str());
  }
  // One step of the arrows: the parent may refuse it (UDN_DELTAPOS), then hears of it as a scroll.
  void Step(int direction) {
    WindowObject* object = WindowForWidget(this);
    if (!object || object->widget != this) return;
    // Starts from what the buddy shows now, so a number the user has just typed is stepped from,
    // not the last stored one.
    int current = Position();
    // The up arrow moves towards upper, whichever way the range runs. With the default range of
    // 100 down to 0, one click up at 50 gives 49.
    int delta = (upper >= lower) ? direction : -direction;
    int next = current + delta;
    int lo = std::min(lower, upper), hi = std::max(lower, upper);
    if (next < lo || next > hi) {
      if (!(style_ & UDS_WRAP)) return;
      // With UDS_WRAP a step past one end lands on the other: in a range of 0 to 10, up from 10
      // gives 11 and then 0. The parent is told of the real change, here -10.
      next = next < lo ? hi : lo;
    }
    if (object->parent) {
      NMUPDOWN notify{{object->Handle(), object->id, UDN_DELTAPOS}, current, next - current};
      // Nothing has been changed yet at this point, so a nonzero answer leaves both the position
      // and the buddy as they were.
      if (SendMessage(object->parent->Handle(), WM_NOTIFY, object->id, reinterpret_cast<LPARAM>(&notify))) return;
      if (!IsLiveWindow(object)) return;
      // The parent may have altered iDelta to choose another step, such as 5 instead of 1, so the
      // target is worked out again from it and limited to the range.
      next = Clamp(current + notify.iDelta);
    }
    pos = next;
    // The buddy is updated before the scroll message, so a handler that reads the buddy finds the
    // new number. The window is checked again afterwards, because the buddy's own notifications
    // may have destroyed it.
    ShowInBuddy();
    if (!IsLiveWindow(object) || !object->parent) return;
    UINT message = (style_ & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL;
    SendMessage(object->parent->Handle(), message, MAKEWPARAM(SB_THUMBPOSITION, pos),
                reinterpret_cast<LPARAM>(object->Handle()));
    if (IsLiveWindow(object) && object->parent)
      SendMessage(object->parent->Handle(), message, MAKEWPARAM(SB_ENDSCROLL, pos),
                  reinterpret_cast<LPARAM>(object->Handle()));
  }
  // Goes through the button, so that the simulated click runs the same Step as a real one.
  void ClickUp() { up_->click(); }
  void ClickDown() { down_->click(); }

 private:
  DWORD style_;
  QToolButton* up_;
  QToolButton* down_;
};

LRESULT UpDownProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* updown = WidgetAs<UpDownWidget>(hwnd);
  if (!updown) return DefWindowProc(hwnd, message, wParam, lParam);
  switch (message) {
    case UDM_SETRANGE:
      // The low word is the upper bound and the high word the lower one, both signed.
      // UDM_SETRANGE32 has them the other way round, with the lower bound in wParam.
      updown->upper = static_cast<SHORT>(LOWORD(lParam));
      updown->lower = static_cast<SHORT>(HIWORD(lParam));
      updown->pos = updown->Clamp(updown->pos);
      return 0;
    case UDM_SETRANGE32:
      updown->lower = static_cast<int>(wParam);
      updown->upper = static_cast<int>(lParam);
      updown->pos = updown->Clamp(updown->pos);
      return 0;
    case UDM_GETRANGE:
      return MAKELONG(updown->upper, updown->lower);
    case UDM_GETRANGE32:
      if (wParam) *reinterpret_cast<int*>(wParam) = updown->lower;
      if (lParam) *reinterpret_cast<int*>(lParam) = updown->upper;
      return 0;
    case UDM_SETPOS: {
      // Read before the change, because Position() takes the number from the buddy and
      // SetPosition() overwrites that text.
      int old = updown->Position();
      updown->SetPosition(static_cast<SHORT>(LOWORD(lParam)));
      return old;
    }
    case UDM_SETPOS32: {
      int old = updown->Position();
      updown->SetPosition(static_cast<int>(lParam));
      return old;
    }
    case UDM_GETPOS:
      // A high word of 0 means that the position is valid. The low word holds 16 bits;
      // UDM_GETPOS32 gives the full value.
      return MAKELONG(updown->Position(), 0);
    case UDM_GETPOS32:
      if (lParam) *reinterpret_cast<BOOL*>(lParam) = FALSE;
      return updown->Position();
    case UDM_SETBUDDY: {
      HWND old = updown->buddy;
      // The new buddy's text is not touched here. With UDS_SETBUDDYINT its number becomes the
      // position when it is next read, and a later step or UDM_SETPOS writes to it.
      updown->buddy = reinterpret_cast<HWND>(wParam);
      return reinterpret_cast<LRESULT>(old);
    }
    case UDM_GETBUDDY:
      return reinterpret_cast<LRESULT>(updown->buddy);
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

// ---- progress bars ----

class ProgressWidget : public QProgressBar {
 public:
  explicit ProgressWidget(QWidget* parent) : QProgressBar(parent) {
    setRange(0, 100);
    // A new QProgressBar stands at -1, below its minimum, and PBM_GETPOS would report that without
    // this line.
    setValue(0);
    setTextVisible(false);
  }
  // The amount added by PBM_STEPIT, changed with PBM_SETSTEP.
  int step = 10;
};

LRESULT ProgressProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* bar = WidgetAs<ProgressWidget>(hwnd);
  if (!bar) return DefWindowProc(hwnd, message, wParam, lParam);
  // Read before the switch, because the messages that move the bar return the position it had
  // before.
  int old = bar->value();
  switch (message) {
    case PBM_SETRANGE: {
      LRESULT previous = MAKELONG(bar->minimum(), bar->maximum());
      bar->setRange(LOWORD(lParam), HIWORD(lParam));
      return previous;
    }
    case PBM_SETRANGE32: {
      LRESULT previous = MAKELONG(bar->minimum(), bar->maximum());
      bar->setRange(static_cast<int>(wParam), static_cast<int>(lParam));
      return previous;
    }
    case PBM_GETRANGE:
      if (lParam) {
        auto* range = reinterpret_cast<int*>(lParam);
        range[0] = bar->minimum();
        range[1] = bar->maximum();
      }
      return wParam ? bar->minimum() : bar->maximum();
    case PBM_SETPOS:
      // QProgressBar ignores a value outside its range instead of limiting it, so without the
      // clamp the bar would stay where it was.
      bar->setValue(std::clamp(static_cast<int>(wParam), bar->minimum(), bar->maximum()));
      return old;
    case PBM_DELTAPOS:
      // The delta may be negative; the cast restores the sign that wParam does not have.
      bar->setValue(std::clamp(old + static_cast<int>(wParam), bar->minimum(), bar->maximum()));
      return old;
    case PBM_SETSTEP: {
      int previous = bar->step;
      bar->step = static_cast<int>(wParam);
      return previous;
    }
    case PBM_STEPIT: {
      // Past the end the bar starts over from the beginning.
      int next = old + bar->step;
      // The excess carries over: at 95 of 0 to 100, a step of 10 gives 105 and then 5.
      if (next > bar->maximum()) next = bar->minimum() + (next - bar->maximum());
      if (next < bar->minimum()) next = bar->minimum();
      // A step longer than the whole range would still be past the end after wrapping, so it stops
      // at the maximum: from 0 a step of 250 leaves 150, shown as 100.
      bar->setValue(std::min(next, bar->maximum()));
      return old;
    }
    case PBM_GETPOS:
      return old;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

// ---- tab controls ----

LRESULT TabProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* tabs = WidgetAs<QTabBar>(hwnd);
  if (!tabs) return DefWindowProc(hwnd, message, wParam, lParam);
  // TCM_SETCURSEL, and the first insertion, where Qt makes the new tab current by itself, must not
  // send TCN_SELCHANGE.
  QSignalBlocker block(tabs);
  int index = static_cast<int>(wParam);
  switch (message) {
    case TCM_INSERTITEM: {
      auto* item = reinterpret_cast<const TCITEM*>(lParam);
      if (!item) return -1;
      if (index < 0 || index > tabs->count()) index = tabs->count();
      // The mask says which fields of the item were filled in; the others must not be read.
      QString text = (item->mask & TCIF_TEXT) ? FromAnsi(item->pszText) : QString();
      int at = tabs->insertTab(index, text);
      if (item->mask & TCIF_PARAM) tabs->setTabData(at, QVariant::fromValue<qlonglong>(item->lParam));
      return at;
    }
    case TCM_DELETEALLITEMS:
      while (tabs->count()) tabs->removeTab(0);
      return TRUE;
    case TCM_GETITEMCOUNT:
      return tabs->count();
    case TCM_GETCURSEL:
      return tabs->currentIndex();
    case TCM_SETCURSEL: {
      int old = tabs->currentIndex();
      // An index outside the tabs leaves the current tab unchanged and returns -1, which is also
      // the old index when there are no tabs.
      if (index < 0 || index >= tabs->count()) return -1;
      tabs->setCurrentIndex(index);
      return old;
    }
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

QWidget* CreateTabs(QWidget* parent) {
  auto* tabs = new QTabBar(parent);
  tabs->setDrawBase(true);
  // Tabs keep the width of their text instead of being stretched over the whole bar.
  tabs->setExpanding(false);
  QObject::connect(tabs, &QTabBar::tabBarClicked, tabs, [tabs](int index) {
    WindowObject* object = WindowForWidget(tabs);
    // A click beside the tabs has index -1, and a click on the current tab changes nothing, so
    // neither is announced. Qt emits tabBarClicked before it switches, so the parent gets
    // TCN_SELCHANGING ahead of TCN_SELCHANGE.
    if (!object || object->widget != tabs || !object->parent || index < 0 || index == tabs->currentIndex()) return;
    NMHDR changing{object->Handle(), object->id, TCN_SELCHANGING};
    SendMessage(object->parent->Handle(), WM_NOTIFY, object->id, reinterpret_cast<LPARAM>(&changing));
  });
  QObject::connect(tabs, &QTabBar::currentChanged, tabs, [tabs](int) {
    WindowObject* object = WindowForWidget(tabs);
    if (!object || object->widget != tabs || !object->parent) return;
    NMHDR changed{object->Handle(), object->id, TCN_SELCHANGE};
    SendMessage(object->parent->Handle(), WM_NOTIFY, object->id, reinterpret_cast<LPARAM>(&changed));
  });
  return tabs;
}

// ---- scroll bars ----

LRESULT ScrollBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* bar = WidgetAs<QScrollBar>(hwnd);
  if (!bar) return DefWindowProc(hwnd, message, wParam, lParam);
  // The program's own changes of position and range raise no signals.
  QSignalBlocker block(bar);
  switch (message) {
    case SBM_SETPOS: {
      int old = bar->value();
      bar->setValue(static_cast<int>(wParam));
      return old;
    }
    case SBM_GETPOS:
      return bar->value();
    case SBM_SETRANGE:
      bar->setRange(static_cast<int>(wParam), static_cast<int>(lParam));
      return 0;
    case SBM_GETRANGE:
      if (wParam) *reinterpret_cast<int*>(wParam) = bar->minimum();
      if (lParam) *reinterpret_cast<int*>(lParam) = bar->maximum();
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

struct ControlClass {
  const char* name;
  WNDPROC proc;
};

// The names are in lower case and compared exactly, so a class name has to be lowered before it is
// looked up. A new class needs an entry here for its procedure and a branch in CreateControlWidget
// for its widget.
const ControlClass kControlClasses[] = {
    {"button", ButtonProc},
    {"edit", EditProc},
    {"static", StaticProc},
    {"listbox", ListBoxProc},
    {"combobox", ComboBoxProc},
    {"scrollbar", ScrollBarProc},
    {"msctls_trackbar32", TrackBarProc},
    {"msctls_updown32", UpDownProc},
    {"msctls_progress32", ProgressProc},
    {"systabcontrol32", TabProc},
};

}  // namespace

bool IsControlClass(const std::string& className) {
  return ControlClassProc(className) != nullptr;
}

bool QtWindowBackend::IsControlClass(const std::string& className) {
  // The leading :: picks the free function; without it the method would call itself without end.
  return ::IsControlClass(className);
}

WNDPROC QtWindowBackend::ControlClassProc(const std::string& className) {
  return ::ControlClassProc(className);
}

// Null means that the name is not one of the built-in classes, which is what IsControlClass tests.
WNDPROC ControlClassProc(const std::string& className) {
  for (const ControlClass& c : kControlClasses)
    if (className == c.name) return c.proc;
  return nullptr;
}

QWidget* CreateControlWidget(const std::string& className, DWORD style, const char* text, QWidget* parent) {
  // Only buttons, edits and statics take the text at creation; the other classes are created
  // without it.
  QString label = FromAnsi(text);
  QWidget* widget = nullptr;
  if (className == "button") {
    widget = CreateButton(style, label, parent);
  } else if (className == "edit") {
    widget = CreateEdit(style, label, parent);
  } else if (className == "static") {
    widget = CreateStatic(style, label, parent);
  } else if (className == "listbox") {
    widget = CreateListBox(style, parent);
  } else if (className == "combobox") {
    widget = CreateComboBox(style, parent);
  } else if (className == "scrollbar") {
    auto* bar = new QScrollBar((style & SBS_VERT) ? Qt::Vertical : Qt::Horizontal, parent);
    ConnectScrollNotifications(bar);
    widget = bar;
  } else if (className == "msctls_trackbar32") {
    widget = CreateTrackBar(style, parent);
  } else if (className == "msctls_updown32") {
    widget = new UpDownWidget(style, parent);
  } else if (className == "msctls_progress32") {
    widget = new ProgressWidget(parent);
  } else if (className == "systabcontrol32") {
    widget = CreateTabs(parent);
  } else {
    // A name outside the table gets the general widget, so the result is a widget for any class
    // name.
    widget = new WndWidget(parent);
  }
  return widget;
}

// An up-down control with UDS_AUTOBUDDY takes the control created before it as its buddy
// and, with UDS_ALIGNRIGHT / UDS_ALIGNLEFT, sits inside that control's edge.
void AttachAutoBuddy(WindowObject* updownObject) {
  auto* updown = dynamic_cast<UpDownWidget*>(updownObject->widget.data());
  if (!updown || !(updownObject->style & UDS_AUTOBUDDY) || !updownObject->parent) return;
  auto& siblings = updownObject->parent->children;
  auto it = std::find(siblings.begin(), siblings.end(), updownObject);
  // The buddy is the sibling created just before, so the first child has none and is left without
  // one.
  if (it == siblings.begin() || it == siblings.end()) return;
  WindowObject* buddy = *(it - 1);
  updown->buddy = buddy->Handle();
  if (updownObject->style & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT)) {
    // The rectangle is a copy, so it still holds the buddy's original place after the buddy has
    // been made narrower. Both controls are positioned from it.
    QRect b = buddy->widget->geometry();
    int width = std::max(updownObject->widget->width(), 12);
    // The up-down control takes its width out of the buddy: an edit at x 10, 60 wide, with a
    // control 16 wide becomes 44 wide, and the control goes to x 54. The right side wins if both
    // styles are set.
    if (updownObject->style & UDS_ALIGNRIGHT) {
      buddy->widget->setGeometry(b.x(), b.y(), std::max(b.width() - width, 1), b.height());
      updownObject->widget->setGeometry(b.x() + b.width() - width, b.y(), width, b.height());
    } else {
      buddy->widget->setGeometry(b.x() + width, b.y(), std::max(b.width() - width, 1), b.height());
      updownObject->widget->setGeometry(b.x(), b.y(), width, b.height());
    }
  }
  // With UDS_SETBUDDYINT the buddy shows the position straight away, which is 0 for a newly made
  // control.
  updown->ShowInBuddy();
}

void QtWindowBackend::SimulateUpDownClick(HWND updown, bool up) {
  // Any other handle is ignored, and a disabled arrow does nothing, as with a real click.
  if (auto* widget = WidgetAs<UpDownWidget>(updown)) {
    if (up)
      widget->ClickUp();
    else
      widget->ClickDown();
  }
}

void NotifyParent(WindowObject* control, UINT code) {
  if (!control || !control->parent) return;
  // The id is in the low word and the code in the high word: EN_CHANGE (0x0300) from control 5
  // arrives as 0x03000005. The handler runs before this returns and may destroy the control, so
  // callers check IsLiveWindow before they use it again.
  SendMessage(control->parent->Handle(), WM_COMMAND, MAKEWPARAM(control->id, code),
              reinterpret_cast<LPARAM>(control->Handle()));
}

int DialogBaseUnitX() {
  // Fonts and their metrics need a running QApplication, and this may be called before the first
  // window exists.
  EnsureGuiApplication();
  QFontMetrics metrics(QApplication::font());
  // The average width of the alphabet, as the dialog manager measures it.
  int width = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  // The average over 52 letters, rounded, and computed in two halvings: a width of 364 gives 364 /
  // 26 = 14, then 15 / 2 = 7. The result is never below 1, so it can be divided by.
  return std::max(1, (width / 26 + 1) / 2);
}

int DialogBaseUnitY() {
  EnsureGuiApplication();
  QFontMetrics metrics(QApplication::font());
  return std::max(1, metrics.height());
}

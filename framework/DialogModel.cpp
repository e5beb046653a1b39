/*
 * Keeps the state of a dialog's controls in memory and reports changes in two ways. Observers hear
 * of state changes through Changed, while the command handler gets notification codes through
 * Notify. An operation stores the new state first, then tells the observers, then the handler, so
 * both read current values. Both are called synchronously and may call back into the model. The
 * control vector is filled in the constructor and keeps its size afterwards, so pointers from Find
 * stay valid across such calls.
 */
#include "framework/DialogModel.h"

#include <algorithm>
#include <cstdint>

#include "framework/FoldCase.h"

namespace tavrix {
namespace {

// Start of the first `count` characters of UTF-8 text (a character: a lead byte and its
// continuation bytes).
std::size_t CutAtCharacters(std::string_view text, int count) {
  int seen = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    // Here `i` is at the lead byte of the first character beyond the limit, so no character is
    // split: six two-byte letters with a count of 2 give 4.
    if (seen == count) return i;
    ++seen;
  }
  return text.size();
}

int Clamp(int value, int a, int b) {
  // std::clamp needs its lower bound first, but an up-down range may run backwards, as the default
  // 100 to 0 does.
  return std::clamp(value, std::min(a, b), std::max(a, b));
}

bool TakesFocus(ControlKind kind) {
  return kind != ControlKind::Static && kind != ControlKind::GroupBox;
}

// An integer in a buddy's text: optional sign and digits, nothing else.
bool ParseBuddyInt(const std::string& text, int& value) {
  if (text.empty()) return false;
  std::size_t i = (text[0] == '-' || text[0] == '+') ? 1 : 0;
  if (i == text.size()) return false;
  long long v = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    v = v * 10 + (text[i] - '0');
    // Stopping here keeps `v` far from overflowing. The limit applies before the sign, so the
    // lowest number accepted is -2147483647.
    if (v > INT32_MAX) return false;
  }
  value = static_cast<int>(text[0] == '-' ? -v : v);
  return true;
}

const Control& NoControl() {
  static const Control none;
  return none;
}

}  // namespace

// Keeps a pointer to the template, which must therefore outlive the model.
DialogModel::DialogModel(const DialogTemplate& tmpl) : template_(&tmpl), caption_(tmpl.caption) {
  controls_.reserve(tmpl.controls.size());
  int previousId = kIdStatic;
  for (const ControlTemplate& t : tmpl.controls) {
    Control c;
    c.id = t.id;
    c.kind = t.kind;
    c.rect = t.rect;
    c.styles = t.styles;
    c.visible = !t.hidden;
    if (c.isList())
      c.items.assign(t.items.begin(), t.items.end());
    else
      c.text = t.text;
    // The buddy is the direct predecessor in the template. If that is a label with kIdStatic,
    // later lookups find no buddy.
    if (c.kind == ControlKind::UpDown && (c.styles & kStyleAutoBuddy) != 0) c.buddy = previousId;
    // Controls with kIdStatic get no entry, so Find does not reach them. For a repeated id,
    // emplace keeps the first control.
    if (c.id != kIdStatic) byId_.emplace(c.id, controls_.size());
    controls_.push_back(std::move(c));
    previousId = t.id;
  }
  AlignSpinsToBuddies();
}

// As the common control does when it takes its buddy: an up-down aligned to the right moves into
// the right end of the buddy at the buddy's height, and the buddy gives up that width.
void DialogModel::AlignSpinsToBuddies() {
  for (Control& spin : controls_) {
    if (spin.kind != ControlKind::UpDown || (spin.styles & kStyleAlignRight) == 0) continue;
    Control* buddy = Find(spin.buddy);
    if (buddy == nullptr) continue;
    // The minimum keeps the buddy's width from going negative. A buddy at x 10 with width 50 and a
    // spin of width 12 end as an edit of width 38 and a spin at x 48.
    const int width = std::min(spin.rect.width, buddy->rect.width);
    buddy->rect.width -= width;
    spin.rect = {buddy->rect.x + buddy->rect.width, buddy->rect.y, width, buddy->rect.height};
  }
}

Control* DialogModel::Find(int id) {
  auto it = byId_.find(id);
  return it == byId_.end() ? nullptr : &controls_[it->second];
}

const Control* DialogModel::Find(int id) const {
  auto it = byId_.find(id);
  return it == byId_.end() ? nullptr : &controls_[it->second];
}

bool DialogModel::HasControl(int id) const {
  return Find(id) != nullptr;
}

const Control& DialogModel::Get(int id) const {
  const Control* c = Find(id);
  return c ? *c : NoControl();
}

void DialogModel::AddObserver(DialogObserver* observer) {
  // The pointer is not owned: an observer must remove itself before it is destroyed. One added
  // twice is called twice for each change, and a single RemoveObserver drops both entries.
  observers_.push_back(observer);
}

void DialogModel::RemoveObserver(DialogObserver* observer) {
  std::erase(observers_, observer);
}

void DialogModel::Notify(int id, int code) {
  if (handler_) handler_(id, code);
}

void DialogModel::Changed(int id, DialogChange change, int index) {
  // A copy, so an observer may remove itself.
  const auto observers = observers_;
  // An observer removed during this loop is still called if its turn has not come, so it must stay
  // alive until the loop ends.
  for (DialogObserver* o : observers) o->DialogChanged(id, change, index);
}

bool DialogModel::Usable(const Control* control) const {
  return control != nullptr && control->visible && control->enabled;
}

// --- Lists ---

void DialogModel::ResetContent(int id) {
  Control* c = Find(id);
  if (!c || !c->isList()) return;
  c->items.clear();
  c->curSel = -1;
  Changed(id, DialogChange::Items, -1);
}

int DialogModel::AddString(int id, std::string_view text) {
  Control* c = Find(id);
  if (!c || !c->isList()) return kCbErr;
  if (c->items.size() >= c->capacity) return kLbErrSpace;
  c->items.emplace_back(text);
  const int index = static_cast<int>(c->items.size()) - 1;
  Changed(id, DialogChange::Items, index);
  return index;
}

int DialogModel::GetCount(int id) const {
  const Control* c = Find(id);
  if (!c || !c->isList()) return kCbErr;
  return static_cast<int>(c->items.size());
}

int DialogModel::SetCurSel(int id, int index) {
  Control* c = Find(id);
  if (!c || !c->isList()) return kCbErr;
  const bool valid = index >= 0 && index < static_cast<int>(c->items.size());
  // An invalid index clears the selection instead of keeping the old one. Observers are told even
  // when the selection stays the same.
  c->curSel = valid ? index : -1;
  Changed(id, DialogChange::Selection);
  return valid ? index : kCbErr;
}

int DialogModel::GetCurSel(int id) const {
  const Control* c = Find(id);
  return c && c->isList() ? c->curSel : kCbErr;
}

namespace {

template <class Match>
int Search(const Control* c, int startAfter, Match match) {
  if (!c || !c->isList() || c->items.empty()) return kCbErr;
  const int n = static_cast<int>(c->items.size());
  // With four items and startAfter 1 the order is 2, 3, 0, 1, so the starting item itself is tried
  // last. For the last index, start equals n and the modulo below brings it back to 0.
  const int start = (startAfter < 0 || startAfter >= n) ? 0 : startAfter + 1;
  for (int i = 0; i < n; ++i) {
    const int k = (start + i) % n;
    if (match(c->items[k])) return k;
  }
  return kCbErr;
}

}  // namespace

int DialogModel::FindString(int id, int startAfter, std::string_view text) const {
  return Search(Find(id), startAfter, [&](const std::string& item) { return StartsWithNoCase(item, text); });
}

int DialogModel::FindStringExact(int id, int startAfter, std::string_view text) const {
  return Search(Find(id), startAfter, [&](const std::string& item) { return EqualsTextNoCase(item, text); });
}

std::string DialogModel::GetLBText(int id, int index) const {
  const Control* c = Find(id);
  if (!c || !c->isList() || index < 0 || index >= static_cast<int>(c->items.size())) return {};
  return c->items[index];
}

void DialogModel::SetCapacity(int id, std::size_t capacity) {
  // Items already in the list stay even if they exceed the new capacity; AddString just refuses
  // further ones.
  if (Control* c = Find(id)) c->capacity = capacity;
}

// --- Texts ---

std::string DialogModel::GetWindowText(int id) const {
  const Control* c = Find(id);
  if (!c) return {};
  // Without a selection curSel is -1, which GetLBText answers with an empty string.
  if (c->isList()) return GetLBText(id, c->curSel);
  return c->text;
}

void DialogModel::SetText(Control& control, std::string_view text) {
  // The text is copied before the old string is replaced, so `text` may be a view into this same
  // control's text.
  control.text = std::string(text);
  Changed(control.id, DialogChange::Text);
  if (control.kind == ControlKind::Edit) Notify(control.id, kEnChange);
}

void DialogModel::SetWindowText(int id, std::string_view text) {
  Control* c = Find(id);
  if (!c || c->isList() || c->kind == ControlKind::UpDown) return;
  SetText(*c, text);
}

void DialogModel::LimitText(int id, int count) {
  Control* c = Find(id);
  if (!c || c->kind != ControlKind::Edit) return;
  // A negative count restores the default as well. Text already in the edit is not shortened.
  c->textLimit = count > 0 ? count : kDefaultTextLimit;
  Changed(id, DialogChange::TextLimit);
}

// --- State ---

void DialogModel::ShowWindow(int id, bool show) {
  Control* c = Find(id);
  if (!c || c->visible == show) return;
  c->visible = show;
  Changed(id, DialogChange::Visible);
}

bool DialogModel::IsWindowVisible(int id) const {
  const Control* c = Find(id);
  return c && c->visible;
}

void DialogModel::EnableWindow(int id, bool enable) {
  Control* c = Find(id);
  if (!c || c->enabled == enable) return;
  c->enabled = enable;
  Changed(id, DialogChange::Enabled);
}

bool DialogModel::IsWindowEnabled(int id) const {
  const Control* c = Find(id);
  return c && c->enabled;
}

void DialogModel::SetCheck(int id, int state) {
  Control* c = Find(id);
  if (!c || (c->kind != ControlKind::CheckBox && c->kind != ControlKind::Button)) return;
  c->check = state;
  Changed(id, DialogChange::Check);
}

int DialogModel::GetCheck(int id) const {
  const Control* c = Find(id);
  return c ? c->check : 0;
}

// --- Up-down controls ---

void DialogModel::SetRange32(int id, int low, int high) {
  Control* c = Find(id);
  if (!c || c->kind != ControlKind::UpDown) return;
  // The stored position is left as it is; SetPos and UserSpin bring it into the new range.
  c->rangeLow = low;
  c->rangeHigh = high;
  Changed(id, DialogChange::Spin);
}

void DialogModel::GetRange32(int id, int& low, int& high) const {
  // An unknown id yields the defaults of an empty control, 100 and 0.
  const Control& c = Get(id);
  low = c.rangeLow;
  high = c.rangeHigh;
}

void DialogModel::SetPos(int id, int pos) {
  Control* c = Find(id);
  if (!c || c->kind != ControlKind::UpDown) return;
  // The position travels in 16 bits.
  const int value = static_cast<std::int16_t>(static_cast<std::uint16_t>(pos & 0xFFFF));
  // Wrapping comes before clamping: 40000 becomes -25536, which a range of 0 to 100 turns into 0,
  // not 100.
  c->pos = Clamp(value, c->rangeLow, c->rangeHigh);
  Changed(id, DialogChange::Spin);
  const int buddy = c->buddy;
  const int shown = c->pos;
  // The buddy is written even when its number is unchanged, so an edit raises EN_CHANGE on each
  // call.
  if ((c->styles & kStyleSetBuddyInt) != 0) SetWindowText(buddy, std::to_string(shown));
}

int DialogModel::GetPos(int id) const {
  const Control* c = Find(id);
  if (!c || c->kind != ControlKind::UpDown) return 0;
  int value = 0;
  // A number typed into the buddy takes precedence over the stored position, without updating it.
  // With a range of 0 to 100, "42" gives 42, while "500" or an empty text falls back to `pos`.
  if ((c->styles & kStyleSetBuddyInt) != 0 && ParseBuddyInt(GetWindowText(c->buddy), value) &&
      value == Clamp(value, c->rangeLow, c->rangeHigh))
    return value;
  return c->pos;
}

int DialogModel::GetBuddy(int id) const {
  return Get(id).buddy;
}

// --- Focus ---

void DialogModel::SetFocus(int id) {
  // An id of 0 takes the focus away from the controls. Hidden and disabled controls are accepted
  // here, unlike in UserSetFocus.
  if (id != 0 && !HasControl(id)) return;
  if (focus_ == id) return;
  focus_ = id;
  Changed(id, DialogChange::Focus);
}

// --- Tooltips ---

void DialogModel::CreateToolTip() {
  // Sets only the flag that HasToolTip reports; tools can be added and updated without it.
  toolTipCreated_ = true;
}

void DialogModel::AddTool(int id, std::string_view text) {
  Control* c = Find(id);
  if (!c) return;
  c->hasTool = true;
  c->toolText = std::string(text);
  Changed(id, DialogChange::ToolText);
}

void DialogModel::UpdateTipText(int id, std::string_view text) {
  Control* c = Find(id);
  if (!c || !c->hasTool) return;
  c->toolText = std::string(text);
  Changed(id, DialogChange::ToolText);
}

void DialogModel::ActivateToolTip(bool active) {
  toolTipActive_ = active;
  // Id 0 marks a change of the dialog as a whole, not of one control.
  Changed(0, DialogChange::ToolTipsActive);
}

// --- Caption ---

void DialogModel::SetCaption(std::string_view caption) {
  caption_ = std::string(caption);
  Changed(0, DialogChange::Caption);
}

// --- The user's actions ---

bool DialogModel::UserSelect(int id, int index) {
  Control* c = Find(id);
  if (!Usable(c) || !c->isList() || index < 0 || index >= static_cast<int>(c->items.size())) return false;
  c->curSel = index;
  Changed(id, DialogChange::Selection);
  // Choosing the item that is already selected notifies again, so a handler cannot take the call
  // as proof of a change.
  if (c->kind == ControlKind::DropDownList)
    Notify(id, kCbnSelChange);
  else if ((c->styles & kStyleNotify) != 0)
    Notify(id, kLbnSelChange);
  return true;
}

bool DialogModel::UserClick(int id) {
  Control* c = Find(id);
  if (!Usable(c) || (c->kind != ControlKind::Button && c->kind != ControlKind::CheckBox)) return false;
  if (c->kind == ControlKind::CheckBox && (c->styles & kStyleAutoCheck) != 0) {
    // The toggle precedes BN_CLICKED so that the handler reads the new state from GetCheck.
    c->check = c->check ? 0 : 1;
    Changed(id, DialogChange::Check);
  }
  Notify(id, kBnClicked);
  return true;
}

bool DialogModel::UserSetText(int id, std::string_view text) {
  Control* c = Find(id);
  if (!Usable(c) || c->kind != ControlKind::Edit || c->readOnly()) return false;
  SetText(*c, text.substr(0, CutAtCharacters(text, c->textLimit)));
  return true;
}

bool DialogModel::UserSetFocus(int id) {
  Control* c = Find(id);
  if (!Usable(c) || !TakesFocus(c->kind)) return false;
  const int old = focus_;
  if (old == id) return true;
  // The focus moves before EN_KILLFOCUS is sent, so the old edit's handler sees the new control in
  // GetFocus and can still move the focus elsewhere.
  focus_ = id;
  Changed(id, DialogChange::Focus);
  const Control* before = Find(old);
  if (before && before->kind == ControlKind::Edit) Notify(old, kEnKillFocus);
  // The handler of the old control may have taken the focus back.
  if (focus_ == id && c->kind == ControlKind::Edit) Notify(id, kEnSetFocus);
  return true;
}

bool DialogModel::UserSpin(int id, int steps) {
  Control* c = Find(id);
  if (!Usable(c) || c->kind != ControlKind::UpDown) return false;
  // The up arrow moves towards the range's high end, which may lie below its low end.
  const int from = GetPos(id);
  // In a range of 100 to 0, one step up from 40 gives 39. The 64-bit type keeps both the negation
  // and the sum from overflowing for extreme step counts.
  const long long delta = c->rangeLow <= c->rangeHigh ? steps : -static_cast<long long>(steps);
  const long long wanted = std::clamp<long long>(from + delta, std::min(c->rangeLow, c->rangeHigh),
                                                 std::max(c->rangeLow, c->rangeHigh));
  const int value = static_cast<int>(wanted);
  c->pos = value;
  Changed(id, DialogChange::Spin);
  // At the end of the range the value stays put, so the buddy is not rewritten and raises no
  // EN_CHANGE, though observers have been told.
  if (value != from && (c->styles & kStyleSetBuddyInt) != 0) SetWindowText(c->buddy, std::to_string(value));
  return true;
}

void DialogModel::UserCommand(int id, int code) {
  // No control is looked up, so the command reaches the handler even if the button with this id is
  // hidden, disabled or absent.
  Notify(id, code);
}

}  // namespace tavrix

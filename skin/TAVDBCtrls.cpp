/*
 * Binds skinned controls to data: a check box that reads and writes a field through its data link,
 * a memo and a lookup list box that carry attached scroll bars, and a record navigator made of ten
 * buttons. The navigator's data link calls back into it whenever the data set opens, moves or
 * changes edit state, and the navigator then enables or disables its buttons. A button click
 * reaches ClickButton, which runs the matching data-set method. The check box stores non-boolean
 * fields through two semicolon-separated value lists, matched ignoring case and written back by
 * their first item.
 */
#include "skin/TAVDBCtrls.h"

#include "classlib/Bitmap.h"
#include "classlib/Frame3D.h"
#include "classlib/SysUtils.h"
#include "classlib/Timer.h"
#include "classlib/data/DataSource.h"
#include "classlib/dbctrls/FieldEditLink.h"
#include "platform/Input.h"
#include "platform/MessageBox.h"
#include "platform/Utf8.h"
#include "skin/TAVScrollBar.h"

namespace {


// The lower case of the letters of code page 1252, the user's character set; other characters stay.
char32_t LowerCase1252(char32_t c) {
    // Capitals A to Z and the range 0xC0 to 0xDE except 0xD7 move up by 0x20, as 'A' (0x41)
    // becomes 'a' (0x61); the four letters below are mapped one by one.
    if ((c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 0x20;
    switch (c) {
    case 0x160:
        return 0x161; // S caron
    case 0x152:
        return 0x153; // OE
    case 0x17D:
        return 0x17E; // Z caron
    case 0x178:
        return 0xFF; // Y diaeresis
    }
    return c;
}

// Ignores case as the platform's comparison in the user's locale does, accented letters included.
bool SameTextAnyCase(std::string_view a, std::string_view b) {
    // The loop relies on each DecodeUtf8 call moving its index past one character in order to end.
    // Strings of different lengths never match: "ab" against "abc" stops with j short of the end
    // and returns false.
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (LowerCase1252(DecodeUtf8(a, i)) != LowerCase1252(DecodeUtf8(b, j))) return false;
    }
    return i == a.size() && j == b.size();
}

// The item at `pos` up to the next ";", trimmed; pos moves past the ";".
std::string NextItem(std::string_view list, size_t& pos) {
    // A missing ";" makes the rest of the list one item. For "Yes; True" the first call returns
    // "Yes" and leaves pos at 4; the second finds no ";", returns "True" and leaves pos at 10, one
    // past the end, which ends a caller's pos < size loop.
    size_t end = list.find(';', pos);
    if (end == std::string_view::npos) end = list.size();
    std::string item = Trim(list.substr(pos, end - pos));
    pos = end + 1;
    return item;
}

// The item a write stores: for "True;T" this is "True".
std::string FirstItem(std::string_view list) {
    size_t pos = 0;
    return NextItem(list, pos);
}

} // namespace

// Takes the border colour from the file theme when ResolveFileThemeStyle accepts it, otherwise
// from the built-in colours of the style it resolved into effective.
TColor StyleControlBorderColor(const TtavFileTheme* theme, TtavUIStyle style) {
    TtavUIStyle effective;
    if (ResolveFileThemeStyle(theme, style, effective)) return theme->GetThemeColor(tavkey::ControlBorderColor);
    return GetBuiltinThemeColor(effective, tavkey::ControlBorderColor);
}

// True when any item equals text ignoring case, so "Y; yes" matches "YES". An empty list runs no
// round and matches nothing. A trailing ";" adds no empty item, because pos then reaches the end,
// but ";;" inside a list does.
bool MatchesValueList(const std::string& list, const std::string& text) {
    size_t pos = 0;
    while (pos < list.size()) {
        if (SameTextAnyCase(NextItem(list, pos), text)) return true;
    }
    return false;
}

// ---- TtavDBMemo and TtavDBLookupListBox -----------------------------------------------------------------

TtavDBMemo::TtavDBMemo(TComponent* owner) : TtavFramedDataControl(owner) {
    // The attached bars switch the memo's own scroll bars through SetScrollBars; the lookup list
    // box below gives them no such setter.
    FBars = std::make_unique<TtavAttachedScrollBars>(
        *this, TtavAttachedBarRules{.SetNativeBars = [this](TScrollStyle style) { SetScrollBars(style); }});
}

void TtavDBMemo::PublishProperties(TPublisher<TtavDBMemo>& p) {
    PublishSkinProperties(p);
    p.Component("VScrollBar", &TtavDBMemo::VScrollBar, &TtavDBMemo::SetVScrollBar)
        .Component("HScrollBar", &TtavDBMemo::HScrollBar, &TtavDBMemo::SetHScrollBar);
}

TtavDBLookupListBox::TtavDBLookupListBox(TComponent* owner) : TtavFramedDataControl(owner) {
    FBars = std::make_unique<TtavAttachedScrollBars>(
        *this, TtavAttachedBarRules{.TextMessages = false, .HideWholeBar = true, .GuardBarScroll = false, .SetNativeBars = nullptr});
}

void TtavDBLookupListBox::PublishProperties(TPublisher<TtavDBLookupListBox>& p) {
    PublishSkinProperties(p);
    p.Component("VScrollBar", &TtavDBLookupListBox::VScrollBar, &TtavDBLookupListBox::SetVScrollBar);
}

// ---- TtavDBCheckBox --------------------------------------------------------------------------------------

TtavDBCheckBox::TtavDBCheckBox(TComponent* owner) : TtavCheckBox(owner) {
    // csReplicatable lets the control be painted as a copy, which Paint handles through PaintCopy.
    // The link's callbacks read the field into the mark and write the mark back into the field.
    SetControlStyle(ControlStyle() + TControlStyle{csReplicatable});
    FDataLink->SetControl(this);
    FDataLink->OnDataChange = [this](TObject*) { FieldDataChange(); };
    FDataLink->OnUpdateData = [this](TObject*) { WriteFieldValue(); };
}

TtavDBCheckBox::~TtavDBCheckBox() {
    // The link is unhooked from its source first, so the source stops calling the constructor's
    // callbacks, which capture this.
    FDataLink->SetDataSource(nullptr);
}

void TtavDBCheckBox::PublishProperties(TPublisher<TtavDBCheckBox>& p) {
    p.String("DataField", &TtavDBCheckBox::DataField, &TtavDBCheckBox::SetDataField)
        .Component("DataSource", &TtavDBCheckBox::DataSource, &TtavDBCheckBox::SetDataSource)
        .Boolean("ReadOnly", &TtavDBCheckBox::ReadOnly, &TtavDBCheckBox::SetReadOnly, false)
        .String("ValueChecked", &TtavDBCheckBox::ValueChecked, &TtavDBCheckBox::SetValueChecked)
        .String("ValueUnchecked", &TtavDBCheckBox::ValueUnchecked, &TtavDBCheckBox::SetValueUnchecked);
}

void TtavDBCheckBox::SetDataSource(TDataSource* value) {
    // A hosting control grid has given the link its own source.
    if (!(ComponentState().Contains(csLoading) && FDataLink->DataSourceFixed())) FDataLink->SetDataSource(value);
    // Registers for the source's removal, which Notification answers by unlinking.
    if (value) FreeNotification(value);
}

bool TtavDBCheckBox::ExecuteAction(TBasicAction* action) {
    // The check box's own handling is tried first; the link only gets the actions the check box
    // leaves.
    return TtavCheckBox::ExecuteAction(action) || (FDataLink && FDataLink->ExecuteAction(action));
}

bool TtavDBCheckBox::UpdateAction(TBasicAction* action) {
    return TtavCheckBox::UpdateAction(action) || (FDataLink && FDataLink->UpdateAction(action));
}

bool TtavDBCheckBox::UseRightToLeftAlignment() const {
    return DBUseRightToLeftAlignment(this, Field());
}

void TtavDBCheckBox::SetValueChecked(const std::string& value) {
    FValueChecked = value;
    // Re-reads the field so the mark follows the new list at once: with ValueChecked "Y;Yes", a
    // field holding "yes" turns checked.
    FieldDataChange();
}

void TtavDBCheckBox::SetValueUnchecked(const std::string& value) {
    FValueUnchecked = value;
    FieldDataChange();
}

void TtavDBCheckBox::Notification(TComponent* component, TOperation operation) {
    TtavCheckBox::Notification(component, operation);
    // Only the removal of the linked source matters; it is cleared through SetDataSource, like any
    // other change.
    if (operation == opRemove && FDataLink && component && component == DataSource()) SetDataSource(nullptr);
}

TCheckBoxState TtavDBCheckBox::ReadFieldState() const {
    const TField* field = Field();
    // With no field or a null value the box shows unchecked; a boolean field is read as a boolean,
    // and the lists are not consulted.
    if (!field || field->IsNull()) return cbUnchecked;
    // Only ValueChecked is searched, so any text outside it reads as unchecked, whether
    // ValueUnchecked lists it or not.
    if (field->DataType() == ftBoolean) return field->AsBoolean() ? cbChecked : cbUnchecked;
    // A text in both lists counts as checked.
    return MatchesValueList(FValueChecked, field->Text()) ? cbChecked : cbUnchecked;
}

void TtavDBCheckBox::FieldDataChange() {
    SetState(ReadFieldState());
}

void TtavDBCheckBox::WriteFieldValue() {
    TField* field = Field();
    // A boolean field takes the mark directly. Any other field takes the first item of the
    // matching list, such as "Yes" from ValueChecked "Yes;Y".
    if (field->DataType() == ftBoolean)
        field->SetAsBoolean(Checked());
    else
        field->SetText(FirstItem(Checked() ? FValueChecked : FValueUnchecked));
}

void TtavDBCheckBox::BeforeToggle() {
    // Entering edit re-reads the mark from the field, so the toggle flips the field's value.
    if (!FDataLink->Edit()) return;
    // Reached only once the record is in edit. Modified then marks the link as changed, ready for
    // the write that UpdateRecord in ExitControl performs.
    TtavCheckBox::BeforeToggle();
    FDataLink->Modified();
}

void TtavDBCheckBox::KeyPress(char32_t& key) {
    TtavCheckBox::KeyPress(key);
    // The base step runs first and may change key. Backspace (8) and space (32) put the record in
    // edit; Escape (27) resets the link.
    switch (key) {
    case 8:
    case 32:
        FDataLink->Edit();
        break;
    case 27:
        FDataLink->Reset();
        break;
    }
}

void TtavDBCheckBox::WndProc(TMessage& m) {
    switch (m.Msg) {
    // A host asks for the link with CM_GETDATALINK, and the pointer goes back in Result.
    case CM_GETDATALINK:
        m.Result = LRESULT(FDataLink.get());
        return;
    // Exit goes through ExitControl, so the record is written before the base handling runs.
    case CM_EXIT:
        return ExitControl(m);
    }
    TtavCheckBox::WndProc(m);
}

// Leaving the check box writes its value into the record; a refused value keeps the focus here.
void TtavDBCheckBox::ExitControl(TMessage& m) {
    // The base exit handling runs only after a successful write. The exception is rethrown after
    // the focus is restored, so the caller still sees it.
    try {
        FDataLink->UpdateRecord();
    } catch (...) {
        if (CanFocus()) SetFocus();
        throw;
    }
    TtavCheckBox::WndProc(m);
}

void TtavDBCheckBox::Paint() {
    // A copy (csPaintCopy) shows the field's current value rather than the control's own state.
    if (ControlState().Contains(csPaintCopy))
        PaintCopy();
    else
        TtavCheckBox::Paint();
}

void TtavDBCheckBox::PaintCopy() {
    // A fixed 13-pixel box, filled with the window colour, or the face colour when the control is
    // disabled.
    constexpr int BoxSize = 13;
    TCanvas& canvas = *Canvas();
    canvas.Brush()->SetColor(Color());
    canvas.FillRect(ClientRect());
    // Centred vertically: with a ClientHeight of 17 the box runs from 2 to 15.
    TRect box{0, (ClientHeight() - BoxSize) / 2, BoxSize, (ClientHeight() + BoxSize) / 2};
    // Two edge pairs, with the shadow colours on top, draw the box sunken.
    Frame3D(&canvas, box, clBtnShadow, clBtnHighlight, 1);
    Frame3D(&canvas, box, cl3DDkShadow, clBtnFace, 1);
    canvas.Brush()->SetColor(Enabled() ? clWindow : clBtnFace);
    canvas.FillRect(box);
    if (ReadFieldState() == cbChecked) {
        canvas.Pen()->SetColor(Enabled() ? clWindowText : clGrayText);
        // Three polylines one pixel apart make a tick three pixels thick: down from (1,3) to
        // (3,5), then up to (8,0), relative to the box.
        for (int dy = 0; dy < 3; ++dy) {
            const TPoint mark[] = {{box.Left + 1, box.Top + 3 + dy},
                                   {box.Left + 3, box.Top + 5 + dy},
                                   {box.Left + 8, box.Top + dy}};
            canvas.Polyline(mark);
        }
    }
    canvas.Brush()->SetStyle(bsClear);
    // The caption starts 4 pixels past the box, at x 17, on one line centred vertically; the clear
    // brush keeps the fill behind it.
    TRect textRect{BoxSize + 4, 0, Width(), Height()};
    canvas.Handle()->DrawText(Caption(), textRect, DT_SINGLELINE | DT_LEFT | DT_VCENTER);
}

// ---- TtavNavButton ---------------------------------------------------------------------------------------

namespace {
constexpr int NavFirstRepeat = 400; // ms from the press to the first repeated move
// Milliseconds between later moves, once the first repeat has come.
constexpr int NavRepeat = 100;
// Pixels between a button's edge and its focus rectangle.
constexpr int NavFocusInset = 3;

// In TNavigateBtn order, one hint per button; ApplyHints uses these wherever Hints has no text.
const char* const DefaultNavHints[NavigateBtnCount] = {
    "First record", "Prior record", "Next record", "Last record", "Insert record",
    "Delete record", "Edit record", "Post edit", "Cancel edit", "Refresh data"};

TButtonSet AllNavigateButtons() {
    TButtonSet all;
    for (int i = 0; i < NavigateBtnCount; ++i) all.Include(TNavigateBtn(i));
    return all;
}
} // namespace

TtavNavButton::TtavNavButton(TComponent* owner) : TtavButton(owner) {
    // The navigator itself takes the focus and moves its active button with the arrow keys, so the
    // buttons stay out of the tab order.
    SetTabStop(false);
}

TtavNavButton::~TtavNavButton() {
    // The timer is freed here, so no tick reaches a button that is being destroyed.
    Destroying();
    FRepeatTimer.reset();
}

TtavDBNavigator* TtavNavButton::Navigator() const {
    // Null when the button sits on anything but a navigator; every caller checks for that.
    return dynamic_cast<TtavDBNavigator*>(Parent());
}

// The navigator's focus mark is drawn on its active button.
int TtavNavButton::FocusLook() const {
    const TtavDBNavigator* nav = Navigator();
    const bool marked = nav && nav->Focused() && nav->ActiveButton() == FIndex;
    // Twice the base look, plus one when marked, so a marked and an unmarked button never share a
    // value: a base of 1 gives 2 or 3.
    return TtavButton::FocusLook() * 2 + marked;
}

void TtavNavButton::Paint() {
    TtavButton::Paint();
    TtavDBNavigator* nav = Navigator();
    if (!nav || !nav->Focused() || nav->ActiveButton() != FIndex) return;
    // The rectangle is inset 3 pixels, and a pressed button moves it one pixel right and down.
    TRect r{NavFocusInset, NavFocusInset, Width() - NavFocusInset, Height() - NavFocusInset};
    if (Pressed()) r = r.Offsetted(1, 1);
    Canvas()->Brush()->SetStyle(bsSolid);
    Canvas()->DrawFocusRect(r);
}

void TtavNavButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    // The base press may run handlers that free this button; the alive mark tells whether any
    // member may still be touched.
    auto alive = AliveMark();
    TtavButton::MouseDown(button, shift, x, y);
    if (alive.expired() || !FAllowRepeat) return;
    // The timer is made on the first repeating press and then kept. Its first tick comes after 400
    // ms, and RepeatTick shortens the interval from there.
    if (!FRepeatTimer) FRepeatTimer.reset(NewComponent<TTimer>(nullptr));
    FRepeatTimer->OnTimer = [this](TObject*) { RepeatTick(); };
    FRepeatTimer->SetInterval(NavFirstRepeat);
    FRepeatTimer->SetEnabled(true);
}

void TtavNavButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    auto alive = AliveMark();
    TtavButton::MouseUp(button, shift, x, y);
    // Releasing the button stops the repeat; the timer is kept for the next press.
    if (!alive.expired() && FRepeatTimer) FRepeatTimer->SetEnabled(false);
}

void TtavNavButton::RepeatTick() {
    // The interval is set before the checks, so every later tick comes 100 ms apart. A tick while
    // the button is not pressed or has lost the capture does nothing, and the timer runs on until
    // MouseUp.
    FRepeatTimer->SetInterval(NavRepeat);
    TtavDBNavigator* nav = Navigator();
    if (!nav || !Pressed() || !MouseCapture()) return;
    try {
        nav->ClickButton(FIndex);
    } catch (...) {
        // A failing move stops the repeat; the error goes on to the application.
        if (FRepeatTimer) FRepeatTimer->SetEnabled(false);
        throw;
    }
}

// ---- TtavNavDataLink -------------------------------------------------------------------------------------

TtavNavDataLink::TtavNavDataLink(TtavDBNavigator* navigator) : FNavigator(navigator) {
    SetVisualControl(true);
}

TtavNavDataLink::~TtavNavDataLink() {
    FNavigator = nullptr;
}

void TtavNavDataLink::ActiveChanged() {
    // Opening or closing the data set affects every button, a move affects the move and delete
    // buttons, and a change of edit state affects the edit buttons.
    if (FNavigator) FNavigator->UpdateAllButtons();
}

void TtavNavDataLink::DataSetChanged() {
    if (FNavigator) FNavigator->UpdateMoveButtons();
}

void TtavNavDataLink::EditingChanged() {
    if (FNavigator) FNavigator->UpdateEditButtons();
}

// ---- TtavDBNavigator -------------------------------------------------------------------------------------

TtavDBNavigator::TtavDBNavigator(TComponent* owner)
    : TCustomPanel(owner), FDataLink(std::make_unique<TtavNavDataLink>(this)), FVisibleButtons(AllNavigateButtons()) {
    // The navigator holds only its own buttons, shows no caption and paints its whole area.
    SetControlStyle(ControlStyle() - TControlStyle{csAcceptsControls, csSetCaption} + TControlStyle{csOpaque});
    // Hints edited at any time reach the buttons at once.
    FHints.OnChange = [this](TObject*) { ApplyHints(); };
    // The buttons must exist before ApplyHints and SetUIStyle run, because both walk FButtons.
    CreateButtons();
    ApplyHints();
    SetBevelOuter(bvNone);
    SetBevelInner(bvNone);
    SetWidth(250);
    SetHeight(30);
    FButtonWidth = 0;
    FActiveButton = nbFirst;
    FConfirmDelete = true;
    SetFullRepaint(false);
    SetUIStyle(GetOwnerFormStyle(owner));
}

TtavDBNavigator::~TtavDBNavigator() {
    Destroying();
    FDefaultHints.reset();
    // Freeing the link clears its navigator pointer, so no data event reaches the navigator from
    // here on. Clearing OnChange keeps later changes to FHints from running ApplyHints.
    FDataLink.reset();
    FHints.OnChange = nullptr;
}

void TtavDBNavigator::PublishProperties(TPublisher<TtavDBNavigator>& p) {
    p.Component("FileTheme", &TtavDBNavigator::FileTheme, &TtavDBNavigator::SetFileTheme)
        .Enum("UIStyle", &TtavDBNavigator::UIStyle, &TtavDBNavigator::SetUIStyle, TtavUIStyle::DeepBlue)
        .Component("DataSource", &TtavDBNavigator::DataSource, &TtavDBNavigator::SetDataSource)
        .Set("VisibleButtons", &TtavDBNavigator::VisibleButtons, &TtavDBNavigator::SetVisibleButtons,
             AllNavigateButtons())
        .Strings("Hints", &TtavDBNavigator::Hints, &TtavDBNavigator::SetHints)
        .Boolean("ConfirmDelete", &TtavDBNavigator::ConfirmDelete, &TtavDBNavigator::SetConfirmDelete, true)
        .Boolean("TabStop", &TtavDBNavigator::TabStop, &TtavDBNavigator::SetTabStop, false)
        .Event("BeforeAction", &TtavDBNavigator::BeforeAction)
        .Event("OnClick", &TtavDBNavigator::OnClick)
        .Boolean("ParentCtl3D", &TtavDBNavigator::ParentCtl3D, &TtavDBNavigator::SetParentCtl3D, true);
    PublishDragCursor(p);
    PublishDragKindAndMode(p);
    PublishDragEvents(p);
}

void TtavDBNavigator::CreateButtons() {
    FMinButtonSize = {20, 18};
    TBitmap strip;
    // One strip holds a glyph for each button; frame i + 1, counting frames from 1, goes to button
    // i.
    strip.LoadFromResourceName("DBNAV_BUTTON");
    int x = 0;
    for (int i = 0; i < NavigateBtnCount; ++i) {
        const auto kind = TNavigateBtn(i);
        auto* button = NewComponent<TtavNavButton>(this);
        button->SetSpacing(-1);
        button->SetIndex(kind);
        button->SetVisible(FVisibleButtons.Contains(kind));
        button->SetEnabled(true);
        // The buttons are laid out 20 pixels apart at the minimum size until LayoutButtons fits
        // them to the navigator.
        button->SetBounds(x, 0, FMinButtonSize.X, FMinButtonSize.Y);
        TBitmap glyph;
        ExtractStripFrame(&strip, &glyph, NavigateBtnCount, i + 1);
        button->SetGlyph(&glyph);
        // A click runs the button's action, and a press moves the navigator's active mark.
        button->TControl::OnClick = [this, kind](TObject*) { ClickButton(kind); };
        button->OnMouseDown = [this, button](TObject*, TMouseButton, TShiftState, int, int) {
            ButtonMouseDown(button);
        };
        button->SetParent(this);
        FButtons[size_t(i)] = button;
        x += FMinButtonSize.X;
    }
    // Only Prior and Next repeat while held down.
    FButtons[size_t(nbPrior)]->SetAllowRepeat(true);
    FButtons[size_t(nbNext)]->SetAllowRepeat(true);
}

void TtavDBNavigator::ApplyHints() {
    // The default list is built once, on first use.
    if (!FDefaultHints) {
        FDefaultHints = std::make_unique<TStringList>();
        for (const char* hint : DefaultNavHints) FDefaultHints->Add(hint);
    }
    // The defaults go on first, then each non-empty line of Hints overrides the button at its
    // index; lines past the tenth are ignored. With Hints "", "Back", only Prior gets "Back".
    for (int i = 0; i < NavigateBtnCount; ++i) FButtons[size_t(i)]->SetHint(FDefaultHints->Strings(i));
    for (int j = 0; j < std::min(FHints.Count(), NavigateBtnCount); ++j)
        if (!FHints.Strings(j).empty()) FButtons[size_t(j)]->SetHint(FHints.Strings(j));
}

TStrings* TtavDBNavigator::Hints() {
    // The designer shows the defaults where no hints are set; streams see the list itself.
    const bool streaming = ComponentState().Contains(csReading) || ComponentState().Contains(csWriting);
    if (ComponentState().Contains(csDesigning) && !streaming && FHints.Count() == 0 && FDefaultHints)
        return FDefaultHints.get();
    return &FHints;
}

void TtavDBNavigator::SetHints(const TStrings* value) {
    // A list equal to the defaults, as the designer shows them, is stored as no hints, so only
    // real changes are kept.
    if (value && FDefaultHints && value->Text() == FDefaultHints->Text())
        FHints.Clear();
    else
        FHints.Assign(value);
}

void TtavDBNavigator::SetUIStyle(TtavUIStyle value) {
    FUIStyle = value;
    // Each button carries the navigator's theme and style.
    for (TtavNavButton* button : FButtons) {
        button->SetFileTheme(FFileTheme);
        button->SetUIStyle(FUIStyle);
    }
    Repaint();
}

void TtavDBNavigator::SetFileTheme(TtavFileTheme* value) {
    // LinkFileTheme returns the theme to keep, and SetUIStyle then passes it on to the buttons.
    FFileTheme = LinkFileTheme(this, FFileTheme, value);
    SetUIStyle(FUIStyle);
}

void TtavDBNavigator::SetDataSource(TDataSource* value) {
    FDataLink->SetDataSource(value);
    // While loading, the buttons are enabled later, in Loaded, once everything has been read.
    if (!Loading()) UpdateAllButtons();
    if (value) value->FreeNotification(this);
}

void TtavDBNavigator::Notification(TComponent* component, TOperation operation) {
    TCustomPanel::Notification(component, operation);
    if (operation != opRemove || !component) return;
    // A removed source unlinks the navigator, and a removed theme falls back to the DeepBlue
    // style.
    if (FDataLink && component == DataSource()) SetDataSource(nullptr);
    if (component == FFileTheme) {
        FFileTheme = nullptr;
        SetUIStyle(TtavUIStyle::DeepBlue);
    }
}

int TtavDBNavigator::VisibleCount() const {
    int count = 0;
    for (int i = 0; i < NavigateBtnCount; ++i)
        if (FVisibleButtons.Contains(TNavigateBtn(i))) ++count;
    // At least 1, so the divisions in ClampSize and LayoutButtons never divide by zero when no
    // button is visible.
    return std::max(count, 1);
}

void TtavDBNavigator::ClampSize(int& width, int& height) {
    // Skipped while loading and before the buttons exist; Loaded lays the buttons out afterwards.
    if (Loading() || !FButtons[0]) return;
    const int count = VisibleCount();
    // At least 20 pixels for each visible button and 18 pixels high. An unaligned width drops to a
    // whole number of buttons: 7 visible buttons at a width of 250 give 245.
    width = std::max(width, count * FMinButtonSize.X);
    height = std::max(height, FMinButtonSize.Y);
    if (Align() == alNone) width = (width / count) * count;
}

void TtavDBNavigator::LayoutButtons(int& width, int& height) {
    if (Loading() || !FButtons[0]) return;
    ClampSize(width, height);
    const int count = VisibleCount();
    // Unaligned, the width shrinks to count × FButtonWidth and the remainder is 0; aligned, the
    // width stays as it is.
    FButtonWidth = width / count;
    if (Align() == alNone) width = count * FButtonWidth;
    // An aligned navigator spreads the pixels left over among its buttons, one each.
    const int remainder = width - count * FButtonWidth;
    // gap is an error term that starts at half the count. Each visible button lowers it by the
    // remainder, and whenever it drops below 0 that button gets one extra pixel and gap rises by
    // count. A width of 253 with 10 buttons gives 25 each and a remainder of 3; buttons 2, 6 and 9
    // get 26, which adds up to 253.
    int gap = count / 2;
    int x = 0;
    for (TtavNavButton* button : FButtons) {
        if (!FVisibleButtons.Contains(button->Index())) {
            // Hidden buttons are moved just past the right edge, out of sight.
            button->SetBounds(Width() + 1, 0, FButtonWidth, Height());
            continue;
        }
        int extra = 0;
        if (remainder != 0 && gap - remainder < 0) {
            extra = 1;
            gap = gap - remainder + count;
        } else {
            gap -= remainder;
        }
        button->SetBounds(x, 0, FButtonWidth + extra, Height());
        x += FButtonWidth + extra;
    }
}

void TtavDBNavigator::SetBounds(int left, int top, int width, int height) {
    // Once the window exists, WM_WINDOWPOSCHANGING clamps the size and WM_SIZE lays the buttons
    // out instead; before that, both happen here.
    if (!HandleAllocated()) LayoutButtons(width, height);
    TCustomPanel::SetBounds(left, top, width, height);
}

void TtavDBNavigator::Loaded() {
    TCustomPanel::Loaded();
    int width = Width(), height = Height();
    // The streamed size is clamped and the buttons placed, and the navigator takes the clamped
    // size if it differs. Hints and enabling, held back while loading, follow.
    LayoutButtons(width, height);
    if (width != Width() || height != Height()) TCustomPanel::SetBounds(Left(), Top(), width, height);
    ApplyHints();
    UpdateAllButtons();
}

void TtavDBNavigator::SetVisibleButtons(TButtonSet value) {
    int width = Width(), height = Height();
    FVisibleButtons = value;
    // Visibility is set first; LayoutButtons then reads FVisibleButtons and places only the
    // buttons shown.
    for (TtavNavButton* button : FButtons) button->SetVisible(value.Contains(button->Index()));
    LayoutButtons(width, height);
    if (width != Width() || height != Height()) TCustomPanel::SetBounds(Left(), Top(), width, height);
    Invalidate();
}

// ---- enabling --------------------------------------------------------------------------------------------

bool TtavDBNavigator::LinkOn() const {
    // The buttons work only when the navigator is enabled and its source's data set is open.
    return Enabled() && FDataLink && FDataLink->Active();
}

void TtavDBNavigator::UpdateMoveButtons() {
    const bool on = LinkOn();
    const TDataSet* d = on ? FDataLink->DataSet() : nullptr;
    const bool bof = d && d->Bof(), eof = d && d->Eof();
    NavButton(nbFirst)->SetEnabled(on && !bof);
    NavButton(nbPrior)->SetEnabled(on && !bof);
    NavButton(nbNext)->SetEnabled(on && !eof);
    NavButton(nbLast)->SetEnabled(on && !eof);
    // Delete needs a writable data set with a record in it: Bof and Eof together mark an empty
    // one.
    NavButton(nbDelete)->SetEnabled(on && d->CanModify() && !(bof && eof));
}

void TtavDBNavigator::UpdateEditButtons() {
    const bool on = LinkOn();
    const bool m = on && FDataLink->DataSet()->CanModify();
    // Edit is offered outside edit state, Post and Cancel only inside it, and Insert and Refresh
    // just need a writable data set.
    const bool editing = FDataLink && FDataLink->Editing();
    NavButton(nbInsert)->SetEnabled(m);
    NavButton(nbEdit)->SetEnabled(m && !editing);
    NavButton(nbPost)->SetEnabled(m && editing);
    NavButton(nbCancel)->SetEnabled(m && editing);
    NavButton(nbRefresh)->SetEnabled(m);
}

void TtavDBNavigator::UpdateAllButtons() {
    // Without an open data set, every button is disabled.
    if (!LinkOn()) {
        for (TtavNavButton* button : FButtons) button->SetEnabled(false);
        return;
    }
    UpdateMoveButtons();
    UpdateEditButtons();
}

// ---- actions ---------------------------------------------------------------------------------------------

void TtavDBNavigator::ClickButton(TNavigateBtn kind) {
    const bool designing = ComponentState().Contains(csDesigning);
    TDataSource* source = DataSource();
    // Nothing runs on a missing or inactive source, but OnClick still fires; neither event fires
    // while designing.
    if (source && source->State() != dsInactive) {
        if (!designing && BeforeAction) BeforeAction(this, kind);
        TDataSet* d = source->DataSet();
        switch (kind) {
        case nbFirst: d->First(); break;
        case nbPrior: d->Prior(); break;
        case nbNext: d->Next(); break;
        case nbLast: d->Last(); break;
        case nbInsert: d->Insert(); break;
        case nbEdit: d->Edit(); break;
        case nbPost: d->Post(); break;
        case nbCancel: d->Cancel(); break;
        case nbRefresh: d->Refresh(); break;
        case nbDelete: {
            HWND owner = HandleAllocated() ? Handle() : nullptr;
            // With ConfirmDelete off, the record is deleted without asking. Otherwise only OK
            // deletes it, and the message box is owned by the navigator's window when it has one.
            if (!FConfirmDelete || MessageBox(owner, "Delete record?", "Confirm", MB_OKCANCEL | MB_ICONQUESTION) == IDOK)
                d->Delete();
            break;
        }
        }
    }
    if (!designing && OnClick) OnClick(this, kind);
}

// ---- focus and keys --------------------------------------------------------------------------------------

void TtavDBNavigator::InvalidateButtons(TNavigateBtn a, TNavigateBtn b) {
    NavButton(a)->Invalidate();
    NavButton(b)->Invalidate();
}

void TtavDBNavigator::ButtonMouseDown(TtavNavButton* button) {
    // The pressed button becomes the active one whether or not the navigator has the focus.
    const TNavigateBtn old = FActiveButton;
    FActiveButton = button->Index();
    // Taking the focus repaints the active button through WM_SETFOCUS, so nothing more is needed
    // here.
    if (TabStop() && !Focused() && CanFocus()) {
        SetFocus();
        return;
    }
    // Already focused: both the old and the new active button are repainted to move the focus
    // mark.
    if (TabStop() && Focused() && old != FActiveButton) InvalidateButtons(old, FActiveButton);
}

void TtavDBNavigator::StepActiveButton(int step) {
    const TNavigateBtn old = FActiveButton;
    int i = int(old);
    if (step < 0) {
        // Back to a visible button, or to the first, which is taken even when hidden.
        while (i > int(nbFirst)) {
            --i;
            if (FVisibleButtons.Contains(TNavigateBtn(i))) break;
        }
    } else {
        // Forward moves only onto a visible button. With Next and Last visible and Last active, no
        // later button is visible, so the active one stays.
        if (old == nbRefresh) return;
        while (i < int(nbRefresh)) {
            ++i;
            if (FVisibleButtons.Contains(TNavigateBtn(i))) break;
        }
        if (!FVisibleButtons.Contains(TNavigateBtn(i))) return;
    }
    if (TNavigateBtn(i) == old) return;
    FActiveButton = TNavigateBtn(i);
    InvalidateButtons(old, FActiveButton);
}

void TtavDBNavigator::KeyDown(WORD& key, TShiftState) {
    switch (key) {
    case VK_SPACE:
        // Space clicks the active button only when it is enabled.
        if (NavButton(FActiveButton)->Enabled()) NavButton(FActiveButton)->Click();
        break;
    case VK_LEFT: StepActiveButton(-1); break;
    case VK_RIGHT: StepActiveButton(1); break;
    }
}

void TtavDBNavigator::WndProc(TMessage& m) {
    switch (m.Msg) {
    case WM_SIZE: {
        // The buttons are laid out after the base step, so Width and Height are already the new
        // ones. The clamped sizes are not written back, because WM_WINDOWPOSCHANGING has clamped
        // the size already.
        TCustomPanel::WndProc(m);
        int width = Width(), height = Height();
        LayoutButtons(width, height);
        return;
    }
    case WM_WINDOWPOSCHANGING: {
        TCustomPanel::WndProc(m);
        auto* pos = reinterpret_cast<WINDOWPOS*>(m.LParam);
        // The requested size is clamped in place, before the window takes it.
        if (pos && !(pos->flags & SWP_NOSIZE)) ClampSize(pos->cx, pos->cy);
        return;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // The class library's own step only keeps the form's record of the focused control.
        TCustomPanel::WndProc(m);
        // The active button's focus mark appears or disappears with the focus.
        NavButton(FActiveButton)->Invalidate();
        return;
    case WM_GETDLGCODE:
        // Asks for the arrow keys, which the dialog would otherwise use to move the focus, so
        // KeyDown gets them.
        m.Result = DLGC_WANTARROWS;
        return;
    case CM_ENABLEDCHANGED:
        TCustomPanel::WndProc(m);
        // LinkOn depends on Enabled, so the buttons follow it.
        if (!Loading()) UpdateAllButtons();
        return;
    }
    TCustomPanel::WndProc(m);
}

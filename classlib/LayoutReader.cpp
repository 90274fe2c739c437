/*
 * Parses a text form layout through the lexer and applies it to a component tree. The header names
 * the root, ReadBody walks its properties and nested objects, and each property path is resolved
 * on its instance and handed to a reader for the property's kind, which calls the setter. Every
 * component read is marked loading and listed in FLoaded, and component references are collected
 * as fixups that are resolved only after the whole text is read; Loaded runs last. Setter calls go
 * through Guard, so refusals by the class library become reading errors at the layout line, while
 * other exceptions pass untouched. The free functions at the end build a fresh reader for each
 * read.
 */
#include "classlib/LayoutReader.h"
#include "platform/Resources.h"

#include "classlib/ColorNames.h"
#include "classlib/Collection.h"
#include "classlib/Strings.h"
#include "classlib/SysUtils.h"
#include "platform/Exception.h"

#include <memory>

namespace {
// Names a property as class and property, such as "TFont.Name", for error messages.
std::string Label(const TObject& instance, const TPropInfo& prop) { return instance.ClassName() + "." + prop.Name; }

// A value or name of the layout that the class library refused, as against a component's own failure
// (a database that cannot be opened, a rule of the component), which reaches the user as it was raised.
bool IsReadingError(const Exception& e) {
    return dynamic_cast<const EPropertyError*>(&e) || dynamic_cast<const EConvertError*>(&e) ||
           dynamic_cast<const EStreamError*>(&e) || dynamic_cast<const EComponentError*>(&e) ||
           dynamic_cast<const EInvalidGraphic*>(&e);
}
// Reading recurses once per nested object or item, and so does the control tree it builds: a layout nested
// deeper than any form needs is refused before the stack runs out.
constexpr int MaxNesting = 64;
} // namespace

class TLayoutReader::TNesting {
  public:
    TNesting(TLayoutReader& reader, int line) : FReader(reader) {
        // The check runs before the increment, so when Error throws the object is never
        // constructed, its destructor does not run and FNesting stays balanced. The deepest
        // accepted level brings the count to exactly MaxNesting.
        if (FReader.FNesting == MaxNesting)
            FReader.Error(line, "objects nested deeper than " + std::to_string(MaxNesting) + " levels");
        ++FReader.FNesting;
    }
    // Runs on every exit from the level, including exceptions unwinding through a body or an item,
    // so the count always matches the levels still open.
    ~TNesting() { --FReader.FNesting; }
    // A copy would decrement a second time for a single increment.
    TNesting(const TNesting&) = delete;
    TNesting& operator=(const TNesting&) = delete;

  private:
    TLayoutReader& FReader;
};

TLayoutReader::TLayoutReader(std::string_view text, std::string layoutName) : FLexer(text, std::move(layoutName)) {}

// Returns whatever the action returns, so it also serves the collection's Add. Error never
// returns, so the catch branch cannot fall through without a value. Only reading errors are
// rewrapped with what and the line; anything else is rethrown as it was raised.
template <class F>
auto TLayoutReader::Guard(int line, const std::string& what, F&& action) {
    try {
        return action();
    } catch (const Exception& e) {
        if (!IsReadingError(e)) throw;
        Error(line, what + ": " + e.Message());
    }
}

// The root is held by unique_ptr until ReadComponent returns, so an exception from reading,
// resolving or Loaded deletes it. Ownership passes to the caller only on success.
TComponent* TLayoutReader::ReadRoot(TComponent* owner) {
    THeader header = ReadHeader();
    TClassInfo* cls = GetClass(header.ClassName);
    // Error never returns, so the factory is called only when it exists.
    if (!cls || !cls->Factory()) Error(header.Line, "unknown class " + header.ClassName);
    std::unique_ptr<TComponent> root(cls->Factory()(owner));
    ReadComponent(*root, header);
    return root.release();
}

// The class names are compared with SameText, so "tfrmmain" matches a TFrmMain root.
void TLayoutReader::ReadInto(TComponent& root) {
    THeader header = ReadHeader();
    if (!SameText(header.ClassName, root.ClassName())) {
        Error(header.Line, "the layout holds a " + header.ClassName + ", not a " + root.ClassName());
    }
    ReadComponent(root, header);
}

// Reads "object Name: Class" and leaves the lexer on the first token of the body. Line is taken
// before any token is consumed, so errors point at the object keyword.
TLayoutReader::THeader TLayoutReader::ReadHeader() {
    THeader header;
    header.Line = FLexer.Token().Line;
    if (!FLexer.IsIdent("object")) Error(header.Line, "expected object but found " + FLexer.Describe());
    FLexer.Next();
    header.Name = ExpectIdent("a component name");
    ExpectSymbol(':');
    header.ClassName = ExpectIdent("a class name");
    return header;
}

// The root is marked loading and listed first in FLoaded, so it runs Loaded before its children.
// The try covers reading and reference resolution; on failure every listed component has csLoading
// cleared before the exception goes on, and nothing is registered. Loaded runs outside the try, so
// a component's failure there passes unchanged. The root is added to the global fixup registry
// only after every Loaded call has returned.
void TLayoutReader::ReadComponent(TComponent& root, const THeader& header) {
    FRoot = &root;
    root.FComponentState.Include(csLoading);
    FLoaded.push_back(&root);
    try {
        Guard(header.Line, header.ClassName + " " + header.Name, [&] { root.SetName(header.Name); });
        ReadBody(root, header.Line);
        // Only the end of the text may follow the root's end; anything else is refused rather than
        // ignored.
        if (FLexer.Token().Kind != TLayoutToken::End) {
            Error(FLexer.Token().Line, "unexpected " + FLexer.Describe() + " after the end of " + header.Name);
        }
        ResolveReferences();
    } catch (...) {
        ClearLoading();
        throw;
    }
    RunLoaded();
    TLayoutFixups::Global().AddRoot(root);
}

// Loops until the "end" identifier. Each "object" goes to ReadChild, and anything else goes to
// ReadProperty with the component as both instance and holder. Reaching the end of the text first
// is reported at the header's line, and the closing end is consumed.
void TLayoutReader::ReadBody(TComponent& component, int headerLine) {
    const TNesting level(*this, headerLine);
    while (!FLexer.IsIdent("end")) {
        if (FLexer.Token().Kind == TLayoutToken::End) {
            Error(headerLine, "missing end of " + component.Name() + ": " + component.ClassName());
        }
        if (FLexer.IsIdent("object")) {
            ReadChild(component);
        } else {
            ReadProperty(component, component);
        }
    }
    FLexer.Next();
}

// Children are created with the root, not the parent, as owner, and are listed in FLoaded in
// stream order before their body is read. The name is set first and SetParentComponent second,
// both before any property, so setters see a named component already placed under its parent.
void TLayoutReader::ReadChild(TComponent& parent) {
    THeader header = ReadHeader();
    TClassInfo* cls = GetClass(header.ClassName);
    // Unlike ReadRoot, an unknown class and a class without a factory get separate messages.
    if (!cls) Error(header.Line, "unknown class " + header.ClassName);
    if (!cls->Factory()) Error(header.Line, "class " + header.ClassName + " cannot be created");
    TComponent* child = cls->Factory()(FRoot);
    child->FComponentState.Include(csLoading);
    FLoaded.push_back(child);
    std::string what = header.ClassName + " " + header.Name;
    Guard(header.Line, what, [&] { child->SetName(header.Name); });
    child->SetParentComponent(&parent);
    ReadBody(*child, header.Line);
}

// Walks a dotted path through nested persistent objects. For "Font.Name = 'Tahoma'" the path is
// Font, Name: Font must be Persistent with a non-null object, that object becomes the target, and
// Name is looked up on it. holder stays the component whose body is being read, so references and
// events inside nested objects or collection items still belong to it.
void TLayoutReader::ReadProperty(TObject& instance, TComponent& holder) {
    int line = FLexer.Token().Line;
    std::vector<std::string> path{ExpectIdent("a property name")};
    while (FLexer.IsSymbol('.')) {
        FLexer.Next();
        path.push_back(ExpectIdent("a property name"));
    }
    ExpectSymbol('=');
    TObject* target = &instance;
    const TPropInfo* prop = nullptr;
    for (size_t i = 0; i < path.size(); ++i) {
        prop = target->ClassInfo().FindProperty(path[i]);
        if (!prop) Error(line, target->ClassName() + " has no property " + path[i]);
        if (i + 1 == path.size()) break;
        // "Lines.Strings = ( ... )" names the lines of a string list, as the original wrote them.
        if (prop->Kind == TPropKind::Strings && i + 2 == path.size() && SameText(path[i + 1], "Strings")) break;
        if (prop->Kind != TPropKind::Persistent) Error(line, Label(*target, *prop) + " has no property " + path[i + 1]);
        TObject* nested = prop->GetObject(*target);
        if (!nested) Error(line, Label(*target, *prop) + " is empty");
        target = nested;
    }
    // prop is non-null here, because the path holds at least one name and a missing property
    // raises an error.
    ReadValue(*target, *prop, holder, line);
}

void TLayoutReader::InvalidValue(int line, const TObject& instance, const TPropInfo& prop,
                                 const std::string& value) const {
    std::string expected = prop.Enum ? prop.Enum->TypeName() : std::string(PropKindName(prop.Kind));
    Error(line, "invalid value " + value + " for " + Label(instance, prop) + " (" + expected + ")");
}

// The Persistent case ends in Error, which never returns, so it cannot fall through. Every kind
// not listed, such as Integer, Boolean, Enumeration or Color, is read as an ordinal.
void TLayoutReader::ReadValue(TObject& instance, const TPropInfo& prop, TComponent& holder, int line) {
    switch (prop.Kind) {
    case TPropKind::Collection: return ReadCollection(instance, prop, holder, line);
    case TPropKind::Strings: return ReadStringList(instance, prop, line);
    case TPropKind::Component: return ReadReference(instance, prop, holder, line);
    case TPropKind::Event: return ReadEvent(instance, prop, line);
    case TPropKind::Set: return ReadSet(instance, prop, line);
    case TPropKind::String:
    case TPropKind::Picture: return ReadText(instance, prop, line);
    case TPropKind::Float: return ReadFloat(instance, prop, line);
    case TPropKind::Persistent:
        Error(line, Label(instance, prop) + " is an object: its properties are set one by one, as " + prop.Name +
                        ".Name = ...");
    default: return ReadOrdinal(instance, prop, line);
    }
}

bool TLayoutReader::ReadMinus() {
    bool negative = FLexer.IsSymbol('-');
    if (negative) FLexer.Next();
    return negative;
}

std::string TLayoutReader::Shown(bool negative) const {
    std::string shown = FLexer.Describe();
    if (negative) shown.insert(0, 1, '-');
    return shown;
}

// Accepts an integer or float token, with the optional minus applied after conversion, so "-3"
// gives -3.0. The value is taken from the token before Next advances the lexer.
void TLayoutReader::ReadFloat(TObject& instance, const TPropInfo& prop, int line) {
    bool negative = ReadMinus();
    const TLayoutTokenValue& token = FLexer.Token();
    if (token.Kind != TLayoutToken::Integer && token.Kind != TLayoutToken::Float) {
        InvalidValue(line, instance, prop, Shown(negative));
    }
    double value = token.Kind == TLayoutToken::Integer ? double(token.Integer) : token.Float;
    FLexer.Next();
    Guard(line, Label(instance, prop), [&] { prop.SetFloatValue(instance, negative ? -value : value); });
}

// String and Picture share this reading. A quoted string, with any '+' continuations, becomes
// FileName; for a Picture only, a binary block becomes Data instead. A String property is set from
// FileName alone, and a minus sign or any other token is refused.
void TLayoutReader::ReadText(TObject& instance, const TPropInfo& prop, int line) {
    bool negative = ReadMinus();
    TPictureSource picture;
    if (!negative && prop.Kind == TPropKind::Picture && FLexer.Token().Kind == TLayoutToken::Binary) {
        picture.Data = FLexer.Token().Bytes;
        FLexer.Next();
    } else if (!negative && FLexer.Token().Kind == TLayoutToken::String) {
        picture.FileName = ReadString();
    } else {
        InvalidValue(line, instance, prop, Shown(negative));
    }
    Guard(line, Label(instance, prop), [&] {
        if (prop.Kind == TPropKind::String) return prop.SetStrValue(instance, picture.FileName);
        prop.SetPictureValue(instance, picture);
    });
}

// Builds a bit mask from enumeration names, each name setting the bit at its ordinal, and only
// ordinals 0 to 63 fit. With members of ordinal 0 and 2, bits becomes 5. "[]" gives 0, and a
// repeated name sets the same bit again. A comma just before "]" is accepted, because the loop
// tests for "]" again after it.
void TLayoutReader::ReadSet(TObject& instance, const TPropInfo& prop, int line) {
    bool negative = ReadMinus();
    if (negative || !FLexer.IsSymbol('[')) InvalidValue(line, instance, prop, Shown(negative));
    FLexer.Next();
    uint64_t bits = 0;
    while (!FLexer.IsSymbol(']')) {
        const TLayoutTokenValue& token = FLexer.Token();
        int64_t member = 0;
        if (token.Kind != TLayoutToken::Ident || !prop.Enum->ValueOf(token.Text, member) || member < 0 ||
            member >= 64) {
            InvalidValue(token.Line, instance, prop, FLexer.Describe());
        }
        bits |= uint64_t(1) << member;
        FLexer.Next();
        if (FLexer.IsSymbol(',')) {
            FLexer.Next();
        } else if (!FLexer.IsSymbol(']')) {
            Error(FLexer.Token().Line, "expected ',' or ']' but found " + FLexer.Describe());
        }
    }
    FLexer.Next();
    Guard(line, Label(instance, prop), [&] { prop.SetOrdValue(instance, int64_t(bits)); });
}

// Integers, Booleans, enumerations and colours.
void TLayoutReader::ReadOrdinal(TObject& instance, const TPropInfo& prop, int line) {
    bool negative = ReadMinus();
    const TLayoutTokenValue& token = FLexer.Token();
    int64_t value = 0;
    bool valid = false;
    // An integer is valid only for Integer and Color, and a minus applies only to integers, so
    // -True is refused. For colours, $80000005 (2147483653) exceeds INT32_MAX and is stored as the
    // 32-bit pattern -2147483643; values above UINT32_MAX are left as they are. Booleans take True
    // or False, enumerations their type's names, and colours the names IdentToColor knows.
    if (token.Kind == TLayoutToken::Integer) {
        valid = prop.Kind == TPropKind::Integer || prop.Kind == TPropKind::Color;
        value = negative ? -token.Integer : token.Integer;
        // Colours are 32-bit patterns: $80000005 is a system colour.
        if (prop.Kind == TPropKind::Color && value > INT32_MAX && value <= UINT32_MAX) value = int32_t(uint32_t(value));
    } else if (token.Kind == TLayoutToken::Ident && !negative) {
        if (prop.Kind == TPropKind::Boolean) {
            valid = FLexer.IsIdent("True") || FLexer.IsIdent("False");
            value = FLexer.IsIdent("True");
        } else if (prop.Kind == TPropKind::Enumeration) {
            valid = prop.Enum->ValueOf(token.Text, value);
        } else if (prop.Kind == TPropKind::Color) {
            TColor color = 0;
            valid = IdentToColor(token.Text, color);
            value = color;
        }
    }
    // The lexer advances only after the value is accepted, so the message describes the offending
    // token.
    if (!valid) InvalidValue(line, instance, prop, Shown(negative));
    FLexer.Next();
    Guard(line, Label(instance, prop), [&] { prop.SetOrdValue(instance, value); });
}

// Reads "< item ... end ... >". The collection is cleared, then each item is added and its
// properties are read on the item, with holder unchanged. BeginUpdate is matched by exactly one
// EndUpdate: unguarded in the catch, so the original exception goes on, or guarded after success.
// Each item counts as one nesting level.
void TLayoutReader::ReadCollection(TObject& instance, const TPropInfo& prop, TComponent& holder, int line) {
    if (!FLexer.IsSymbol('<')) InvalidValue(line, instance, prop, FLexer.Describe());
    FLexer.Next();
    auto* collection = dynamic_cast<TCollection*>(prop.GetObject(instance));
    std::string label = Label(instance, prop);
    // dynamic_cast gives null when the property holds no object or one that is not a TCollection.
    if (!collection) Error(line, label + " holds no collection");
    collection->BeginUpdate();
    try {
        Guard(line, label, [&] { collection->Clear(); });
        while (!FLexer.IsSymbol('>')) {
            int itemLine = FLexer.Token().Line;
            if (!FLexer.IsIdent("item")) Error(itemLine, "expected item or '>' but found " + FLexer.Describe());
            const TNesting level(*this, itemLine);
            FLexer.Next();
            // Guard returns the new item; an Add refused by the class library is reported at this
            // item's line.
            TCollectionItem* item = Guard(itemLine, label, [&] { return collection->Add(); });
            while (!FLexer.IsIdent("end")) {
                if (FLexer.Token().Kind == TLayoutToken::End) Error(itemLine, "missing end of an item of " + label);
                ReadProperty(*item, holder);
            }
            FLexer.Next();
        }
        FLexer.Next();
    } catch (...) {
        collection->EndUpdate();
        throw;
    }
    Guard(line, label, [&] { collection->EndUpdate(); });
}

// Collects the quoted strings between parentheses into a local list, each of which may be joined
// with '+', and "()" gives an empty list. A property with a setter receives a pointer to that
// local list, which lives only until this method returns. Without a setter, the existing TStrings
// is filled by Assign, and a missing list raises EPropertyError, which Guard reports as a reading
// error.
void TLayoutReader::ReadStringList(TObject& instance, const TPropInfo& prop, int line) {
    if (!FLexer.IsSymbol('(')) InvalidValue(line, instance, prop, FLexer.Describe());
    FLexer.Next();
    std::string label = Label(instance, prop);
    TStringList lines;
    while (!FLexer.IsSymbol(')')) {
        if (FLexer.Token().Kind != TLayoutToken::String) {
            Error(FLexer.Token().Line, "expected a string or ')' in " + label + " but found " + FLexer.Describe());
        }
        lines.Add(ReadString());
    }
    FLexer.Next();
    Guard(line, label, [&] {
        if (prop.SetObject) return prop.SetObjectValue(instance, &lines);
        auto* target = dynamic_cast<TStrings*>(prop.GetObjectValue(instance));
        if (!target) throw EPropertyError("no string list to fill");
        target->Assign(&lines);
    });
}

// Accepts Name or Form.Name and refuses a second dot. The reference is recorded as a fixup rather
// than set now. "FrmMain.ADOQrySel" gives FormName FrmMain and ComponentName ADOQrySel, and
// "ADOQrySel" gives only the component name. The root's own name, compared with SameText, leaves
// both names empty.
void TLayoutReader::ReadReference(TObject& instance, const TPropInfo& prop, TComponent& holder, int line) {
    if (FLexer.Token().Kind != TLayoutToken::Ident) InvalidValue(line, instance, prop, FLexer.Describe());
    std::string name = ReadDottedName();
    size_t dot = name.find('.');
    if (dot != std::string::npos && name.find('.', dot + 1) != std::string::npos) {
        InvalidValue(line, instance, prop, name);
    }
    TReferenceFixup fixup{FLexer.LayoutName(), line, FRoot, &holder, &instance, &prop, "", ""};
    if (dot != std::string::npos) {
        fixup.FormName = name.substr(0, dot);
        fixup.ComponentName = name.substr(dot + 1);
    } else if (!SameText(name, FRoot->Name())) {
        fixup.ComponentName = name;
    }
    FFixups.push_back(std::move(fixup));
}

// Handlers are looked up by name among the root class's methods, whatever object holds the event,
// and are bound to the root. An unknown name raises an error before any setter runs.
void TLayoutReader::ReadEvent(TObject& instance, const TPropInfo& prop, int line) {
    if (FLexer.Token().Kind != TLayoutToken::Ident) InvalidValue(line, instance, prop, FLexer.Describe());
    std::string handler(FLexer.Token().Text);
    FLexer.Next();
    const TMethodInfo* method = FRoot->ClassInfo().FindMethod(handler);
    std::string label = Label(instance, prop);
    if (!method) Error(line, FRoot->ClassName() + " has no method " + handler + " for " + label);
    Guard(line, label + " = " + handler, [&] { prop.SetEventValue(instance, method->Bind(*FRoot)); });
}

// Joins string tokens linked by '+', so 'a' + 'b' gives ab. The caller must already have checked
// that the current token is a string; only the tokens after a '+' are checked here.
std::string TLayoutReader::ReadString() {
    std::string text = FLexer.Token().String;
    FLexer.Next();
    while (FLexer.IsSymbol('+')) {
        FLexer.Next();
        if (FLexer.Token().Kind != TLayoutToken::String) {
            Error(FLexer.Token().Line, "expected a string after '+' but found " + FLexer.Describe());
        }
        text += FLexer.Token().String;
        FLexer.Next();
    }
    return text;
}

// Joins any number of identifiers with dots; callers decide how many parts are allowed.
std::string TLayoutReader::ReadDottedName() {
    std::string name = ExpectIdent("a name");
    while (FLexer.IsSymbol('.')) {
        FLexer.Next();
        name += '.';
        name += ExpectIdent("a name");
    }
    return name;
}

// Returns the identifier's text and consumes it; any other token raises an error at its own line.
std::string TLayoutReader::ExpectIdent(std::string_view what) {
    if (FLexer.Token().Kind != TLayoutToken::Ident) {
        Error(FLexer.Token().Line, "expected " + std::string(what) + " but found " + FLexer.Describe());
    }
    std::string ident(FLexer.Token().Text);
    FLexer.Next();
    return ident;
}

void TLayoutReader::ExpectSymbol(char symbol) {
    if (!FLexer.IsSymbol(symbol)) {
        Error(FLexer.Token().Line, "expected '" + std::string(1, symbol) + "' but found " + FLexer.Describe());
    }
    FLexer.Next();
}

// A fixup with no form name, or one naming this root, resolves against FRoot. One naming another
// form resolves against that root when the global registry holds it, and otherwise goes to the
// registry as pending. This runs after the whole tree is read, so a reference may name a component
// declared later in the text.
void TLayoutReader::ResolveReferences() {
    std::vector<TReferenceFixup> pending;
    for (const TReferenceFixup& fixup : FFixups) {
        TComponent* target = fixup.FormName.empty() || SameText(fixup.FormName, FRoot->Name())
                                 ? FRoot
                                 : TLayoutFixups::Global().FindRoot(fixup.FormName);
        if (target) {
            fixup.Resolve(*target);
        } else {
            pending.push_back(fixup);
        }
    }
    for (const TReferenceFixup& fixup : pending) TLayoutFixups::Global().AddPending(fixup);
}

// Clears csLoading just before each component's Loaded, in FLoaded order with the root first, so
// components later in the list are still loading while earlier ones run Loaded. An exception from
// Loaded stops the loop and leaves the rest marked loading.
void TLayoutReader::RunLoaded() {
    for (TComponent* component : FLoaded) {
        component->FComponentState.Exclude(csLoading);
        component->Loaded();
    }
}

// Used on failure: drops the loading flag without calling Loaded.
void TLayoutReader::ClearLoading() {
    for (TComponent* component : FLoaded) component->FComponentState.Exclude(csLoading);
}

// A new reader for each call, so no root, fixup or nesting count carries over between layouts.
TComponent* ReadLayout(std::string_view text, const std::string& layoutName, TComponent* owner) {
    return TLayoutReader(text, layoutName).ReadRoot(owner);
}

void ReadLayoutInto(TComponent& root, std::string_view text, const std::string& layoutName) {
    TLayoutReader(text, layoutName).ReadInto(root);
}

// The resource bytes are read as text in place. layoutName both finds the resource and names it in
// error messages.
void ReadLayoutResource(TComponent& root, const std::string& layoutName) {
    std::span<const uint8_t> text = FindResource(layoutName);
    ReadLayoutInto(root, std::string_view(reinterpret_cast<const char*>(text.data()), text.size()), layoutName);
}

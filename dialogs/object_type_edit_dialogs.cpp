/*
 * Lays out two dialogs, one for a user-defined type and one for a single attribute or method of
 * such a type, and checks the typed values before O&K accepts them. Choosing a category or a type
 * runs a handler that enables, empties or refills the dependent fields; the constructors end by
 * running the category handler, so the first display follows the same rules. After Accept the
 * values are read back through GetValues. The element dialog remembers reference, length and
 * decimals apart from the fields, so they survive a field being blanked. Its last check may carry
 * a changed type on to foreign keys, so it has to stay last.
 */
#include "dialogs/object_type_edit_dialogs.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

#include "dialogs/data_objects_types_dialog.h"
#include "dictionary/objects/base_domain_descr.h"
#include "dictionary/objects/data_object_type_descr.h"
#include "dictionary/objects/data_object_type_el_descr.h"
#include "dictionary/objects/domain_descr.h"
#include "foundation/typed_number.h"
#include "gui/button.h"
#include "gui/combo_box.h"
#include "gui/dialog_controls.h"
#include "gui/edit.h"
#include "gui/group_box.h"
#include "gui/text/message_box.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "resources/res_ids.h"

namespace {

constexpr uint32_t kTypeExists = 32066;        // "A User Defined Type named %s already exists in the Model"
constexpr uint32_t kTypeNameEmpty = 32067;     // "User Defined Type name cannot be empty"
constexpr uint32_t kArraySizeZero = 32068;     // "Array size cannot be zero"
constexpr uint32_t kElementExists = 32072;     // "An element named %s already exists in this type"
constexpr uint32_t kElementNameEmpty = 32073;  // "Element name cannot be empty"
constexpr uint32_t kCannotRetype = 32086;      // "Cannot change data type of attribute %s because ..."
constexpr uint32_t kPropagateToKeys = 32087;   // "The type, length or scale  of attribute %s has changed ..."
constexpr uint32_t kNotANumber = 38906;        // "The value is not a number."
constexpr uint32_t kKeyNeedsIndexable = 32089;  // "At least one Primary Key Field uses the %s Attribute ..."

// Only a trimmed copy is tested; the caller's text stays as typed.
bool is_blank(const tStr& text) {
  return tString(tString(text).Trim()).IsEmpty();
}

// The entries of a "<reference>\t<name>\t" list.
void add_entries(const tStr& list, std::vector<int32_t>& references, std::vector<tString>& names,
                 int32_t skipped = 0) {
  // The text alternates number and name, each ended by a tab: "12\tDATE\t15\tCHAR\t" adds 12 and
  // 15 to the references and DATE and CHAR to the names.
  const std::string text(list.Str());
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t tab = text.find('\t', at);
    // A rest without a tab has a number but no name, so it is dropped.
    if (tab == std::string::npos) break;
    const std::size_t end = text.find('\t', tab + 1);
    // The last name may lack its closing tab; it then runs to the end of the text.
    const std::string name =
        text.substr(tab + 1, end == std::string::npos ? std::string::npos : end - tab - 1);
    const auto reference = static_cast<int32_t>(std::strtol(text.substr(at, tab - at).c_str(), nullptr, 10));
    // 0 stands for "no type chosen" in the element dialog, so an entry whose number reads as 0
    // must not get in. Both vectors grow together here, which keeps one index valid for both.
    if (reference != 0 && reference != skipped) {
      references.push_back(reference);
      names.emplace_back(name.c_str());
    }
    if (end == std::string::npos) break;
    at = end + 1;
  }
}

// The row "O&K" (the default button, bound to ok), "Cancel" and "&Help" at y, from x on.
tPushButton* ok_cancel_help(tDialogControls& make, int32_t x, int32_t y, tHandler ok) {
  // Buttons are 50 wide at a step of 54, which leaves gaps of 4. With x at 76 they start at 76,
  // 130 and 184, and the row ends at 234, level with the name field.
  tPushButton* okButton = make.Push(x, y, 50, 14, "O&K", ok);
  okButton->SetDefault(true);
  tPushButton* cancel = make.Push(x + 54, y, 50, 14, "Cancel", nullptr);
  // Cancel is bound to a separate handler object, so the dialogs need no cancel method of their
  // own.
  tRef<tDialogButtons> shared(new tDialogButtons());
  cancel->SetHandler(shared.Get(), make_handler(&tDialogButtons::OnCancel), 0);
  make.Help(x + 108, y, 50, 14);
  return okButton;
}

tTmpStr number_text(int32_t value) {
  return tTmpStr(tString(static_cast<long>(value)));
}

// A field's type as one type reference.
int32_t stored_reference(bool isObject, int32_t typeId) {
  // A record keeps an id plus a flag that tells object types from domains, while the type list
  // uses one number for both. Converting first makes a stored type comparable with
  // ChosenReference.
  return isObject ? object_type_id_to_ref(typeId) : typeId;
}

}  // namespace

void inform_with_name(uint32_t textId, const tStr& name) {
  tString text;
  format_res_string(text, textId, name.Str());
  show_info_box(text);
}

bool ask_with_name(uint32_t textId, const tStr& name) {
  tString text;
  format_res_string(text, textId, name.Str());
  // The finished text goes in as the argument of "%s", not as the format, so a percent sign in a
  // name is shown as it is. An answer other than Yes counts as No.
  return show_message_box(nullptr, MB_YESNO, 1, MB_ICONQUESTION, "Dalvo", "%s", text.Str()) == IDYES;
}

// The whole number a box holds, 0 for an empty box or one that holds no number (refused at OK).
int32_t leading_number(const tStr& text) {
  int32_t value = 0;
  // The success flag decides, so whatever a failed read leaves in value is not used.
  return read_typed_whole(std::string_view(text.Str(), static_cast<size_t>(text.Length())), value) ? value
                                                                                                   : 0;
}

// Whether the enabled box holds a whole number (an empty one counts as 0).
bool holds_number(tEditLine* box) {
  // A disabled box passes whatever it holds, since the user could not correct it.
  if (!box->IsEnabled()) return true;
  // The text is kept in a local because the string_view below only points into it.
  const tString text = box->GetText();
  int32_t value = 0;
  // leading_number gives 0 for an empty box and for "abc" alike; this test tells them apart,
  // accepting the first and refusing the second.
  return is_blank(text) ||
         read_typed_whole(std::string_view(text.Str(), static_cast<size_t>(text.Length())), value);
}

// ---------------------------------------------------------------------------------------------
// tDotEditDialog

tDotEditDialog::tDotEditDialog(tWindow* parent, tDataModel* model, tDataObjectTypeDescr* type)
    : tDialog(tRect{76, 58, 241, 107}, parent), model_(model), type_(type) {
  // These counts are paired with the Release calls in the destructor; a null type, meaning a new
  // one, is skipped in both places.
  model_->AddRef();
  if (type_ != nullptr) type_->AddRef();
  SetText("User Defined Type");
  SetHelpTopic(kHelpTopic);

  tDialogControls make(this);
  make.Label(7, 9, 24, 8, "Name:");
  name_ = new tEditLine(make.Area(33, 7, 201, 13), this);
  make.Label(7, 30, 25, 8, "Owner:");
  owner_ = new tEditLine(make.Area(33, 28, 201, 13), this);
  make.Group(7, 51, 143, 27, "Category");
  // The three buttons share one handler, which reads the buttons and ignores its arguments. That
  // is why it can also be called directly with nullptr and 0.
  const tHandler changed = make_handler(&tDotEditDialog::OnCategoryChanged);
  categories_[0] = make.Radio(14, 61, 35, 10, "Object", changed);
  categories_[1] = make.Radio(51, 61, 35, 10, "Varray", changed);
  categories_[2] = make.Radio(88, 61, 58, 10, "Nested Table", changed);
  make.EndGroup();
  // The label takes the room up to a narrower size field: this toolkit's font runs wider.
  make.Label(153, 61, 60, 8, "Varray Max Size:");
  size_ = new tEditLine(make.Area(214, 59, 20, 13), this);
  ok_ = ok_cancel_help(make, 76, 86, make_handler(&tDotEditDialog::OnOk));

  if (type_ != nullptr) {
    name_->SetText(type_->GetName());
    owner_->SetText(object_text(type_, "OWNER"));
    size_->SetText(number_text(type_->GetArraySize()));
    // Categories count from 1 and the array from 0: a nested table, category 3, ticks
    // categories_[2]. The stored category must therefore lie between 1 and 3.
    categories_[type_->GetObjType() - 1]->SetCheck(true);
    // The category of an existing type cannot be changed here; only a new type leaves the buttons
    // open.
    for (tRadioButton* button : categories_) button->Enable(false);
  } else {
    categories_[0]->SetCheck(true);
  }
  name_->SetFocus();
  if (parent != nullptr) CenterInParent();
  // Has to follow the ticking of a button: it keeps the size of a varray and empties the field for
  // the other categories, so the number written above does not stay there.
  OnCategoryChanged(nullptr, 0);
}

tDotEditDialog::~tDotEditDialog() {
  if (type_ != nullptr) type_->Release();
  model_->Release();
}

// Tests the last two buttons and falls back to object, so a state with no button ticked also reads
// as object.
int32_t tDotEditDialog::Category() {
  if (categories_[2]->GetCheck()) return kObjTypeTable;
  if (categories_[1]->GetCheck()) return kObjTypeArray;
  return kObjTypeObject;
}

// Text is handed over untrimmed. For a category other than varray the size comes out as 0, because
// OnCategoryChanged has emptied that field.
tTmpStr tDotEditDialog::GetValues(int32_t& category, int32_t& arraySize, tString& owner) {
  category = Category();
  arraySize = leading_number(size_->GetText());
  owner = owner_->GetText();
  return tTmpStr(name_->GetText());
}

bool tDotEditDialog::OnCategoryChanged(tClassX*, int32_t) {
  const bool varray = Category() == kObjTypeArray;
  // The typed size is not remembered: going from Varray to Object and back leaves the field empty.
  if (!varray) size_->SetText("");
  size_->Enable(varray);
  return true;
}

// Each refusal returns before Accept, so the dialog stays open with what was typed. The result is
// true in either case and does not tell whether the values were accepted.
bool tDotEditDialog::OnOk(tClassX*, int32_t) {
  const tString name = name_->GetText();
  if (is_blank(name)) {
    inform_with_name(kTypeNameEmpty);
    return true;
  }
  // Without a types descriptor there is nothing to compare with, and the duplicate check is
  // skipped.
  if (tDataObjectsTypeDescr* types = model_->GetDataObjectsTypeDescr()) {
    const int32_t record = types->FindName(name);
    if (record > 0) {
      tRef<tDataObjectTypeDescr> found(new tDataObjectTypeDescr(model_, record));
      // Finding the edited type itself is no clash: type 7 saved under its old name finds record 7
      // again. For a new type, any hit is a clash.
      if (type_ == nullptr || found->GetIdentifier() != type_->GetIdentifier()) {
        inform_with_name(kTypeExists, name);
        return true;
      }
    }
  }
  if (!model_->ConfirmKeyword(name)) return true;
  // An empty field, "0" and "abc" all read as 0 and get the same message.
  if (Category() == kObjTypeArray && leading_number(size_->GetText()) == 0) {
    inform_with_name(kArraySizeZero);
    return true;
  }
  Accept();
  return true;
}

// ---------------------------------------------------------------------------------------------
// tDotElementEditDialog

tDotElementEditDialog::tDotElementEditDialog(tWindow* parent, tDataModel* model, tDataObjectTypeDescr* type,
                                             tDataObjectsTypesDialog* owner, tDataObjectTypeElDescr* element)
    : tDialog(tRect{21, 5, 307, 141}, parent), model_(model), type_(type), owner_(owner), element_(element) {
  model_->AddRef();
  type_->AddRef();
  if (owner_ != nullptr) owner_->AddRef();
  if (element_ != nullptr) element_->AddRef();
  SetText("Attribute/Method Specification");
  SetHelpTopic(kHelpTopic);

  tDialogControls make(this);
  make.Label(7, 20, 22, 9, "Name:");
  name_ = new tEditLine(make.Area(30, 18, 115, 13), this);
  make.Group(152, 7, 148, 28, "Category");
  const tHandler changed = make_handler(&tDotElementEditDialog::OnCategoryChanged);
  categories_[0] = make.Radio(159, 18, 42, 10, "Attribute", changed);
  categories_[1] = make.Radio(204, 18, 48, 10, "Procedure", changed);
  categories_[2] = make.Radio(255, 18, 42, 10, "Function", changed);
  make.EndGroup();

  tGroupBox* attribute = make.Group(7, 42, 293, 32, "Attribute Specification");
  make.Label(14, 57, 20, 9, "Type:");
  // Controls whose parent is the group box are placed relative to it, while those made through
  // make use dialog coordinates. Here 34 inside a group at 7 gives 41, to the right of the label
  // that ends at 34.
  typeList_ = new tComboBox(DialogUnitsToArea(34, 13, 130, 13 + 8 * 8), attribute, false);
  typeList_->SetHandlers(this, make_handler(&tDotElementEditDialog::OnTypeChanged), nullptr, 0);
  make.Label(178, 57, 15, 9, "Len:");
  len_ = new tEditLine(DialogUnitsToArea(187, 13, 20, 13), attribute);
  len_->SetLimit(3);
  len_->SetChangeHandler(this, make_handler(&tDotElementEditDialog::OnLenChanged), 0);
  make.Label(221, 57, 16, 9, "Dec:");
  dec_ = new tEditLine(DialogUnitsToArea(233, 13, 17, 13), attribute);
  dec_->SetLimit(3);
  dec_->SetChangeHandler(this, make_handler(&tDotElementEditDialog::OnDecChanged), 0);
  ref_ = make.Check(268, 58, 28, 10, "Ref", nullptr);
  make.EndGroup();

  tGroupBox* method = make.Group(7, 78, 293, 32, "Method Specification");
  make.Label(15, 94, 53, 9, "Params/Return:");
  spec_ = new tEditLine(DialogUnitsToArea(62, 14, 186, 13), method);
  static_ = make.Check(263, 95, 32, 10, "Static", nullptr);
  make.EndGroup();

  ok_ = ok_cancel_help(make, 142, 120, make_handler(&tDotElementEditDialog::OnOk));

  const tString dbms = model_->GetSetting("DBMS");
  // Base types come first, limited to those active for the model's DBMS setting; the user-defined
  // types are appended after them.
  add_entries(tBaseDomainsDescr::GetActiveTypeList(dbms), references_, names_);
  // The edited type is left out of the list, so it cannot be chosen as the type of its own
  // element.
  if (tDataObjectsTypeDescr* types = model_->GetDataObjectsTypeDescr())
    add_entries(types->GetTypeRefList(), references_, names_, object_type_id_to_ref(type_->GetIdentifier()));

  // Three ways to open: an existing element, the element type of a varray or nested table (no
  // element, type is not an object), and a new element of an object type, which only ticks
  // Attribute.
  if (element_ != nullptr) {
    name_->SetText(element_->GetName());
    const int32_t category = element_->GetElemType();
    categories_[category - 1]->SetCheck(true);
    // A method has no type, so the remembered reference, length and decimals stay 0 for it.
    if (category != kElemAttribute) {
      spec_->SetText(element_->GetSpec());
    } else {
      typeRef_ = stored_reference(element_->IsObject(), element_->GetTypeId());
      length_ = element_->GetLen();
      decimals_ = element_->GetDec();
    }
  } else if (!IsObjectType()) {
    // A varray or nested table keeps its element type in its own record, so the values come from
    // type_ and the name is the type's, locked.
    categories_[0]->SetCheck(true);
    name_->SetText(type_->GetName());
    name_->Enable(false);
    typeRef_ = stored_reference(type_->IsObject(), type_->GetTypeId());
    length_ = type_->GetLen();
    decimals_ = type_->GetDec();
  } else {
    categories_[0]->SetCheck(true);
  }
  // The category stays open only for a new element of an object type.
  if (element_ != nullptr || !IsObjectType())
    for (tRadioButton* button : categories_) button->Enable(false);
  name_->SetFocus();
  // Must come after the remembered values are set: it fills the type list, selects typeRef_ and
  // shows length and decimals from them.
  OnCategoryChanged(nullptr, 0);
  if (parent != nullptr) CenterInParent();
}

tDotElementEditDialog::~tDotElementEditDialog() {
  if (element_ != nullptr) element_->Release();
  if (owner_ != nullptr) owner_->Release();
  type_->Release();
  model_->Release();
}

int32_t tDotElementEditDialog::Category() {
  if (categories_[2]->GetCheck()) return kElemFunction;
  if (categories_[1]->GetCheck()) return kElemProcedure;
  return kElemAttribute;
}

bool tDotElementEditDialog::IsObjectType() {
  return type_->GetObjType() == kObjTypeObject;
}

// Appends without clearing, so the list must be empty on entry; OnCategoryChanged checks that.
void tDotElementEditDialog::FillTypeList() {
  typeList_->SetRedraw(false);
  for (const tString& name : names_) typeList_->AddString(name);
  typeList_->SetRedraw(true);
  // List positions count from 1: with references 12, 15, 20 and typeRef_ 15 the index is 1 and the
  // position 2. An unknown or zero reference selects the first entry, and an empty list selects 0.
  const auto found = std::find(references_.begin(), references_.end(), typeRef_);
  int32_t position = 0;
  if (typeRef_ != 0 && found != references_.end())
    position = static_cast<int32_t>(found - references_.begin()) + 1;
  else if (!references_.empty())
    position = 1;
  typeList_->SetSelection(position);
}

int32_t tDotElementEditDialog::ChosenReference() {
  const int32_t position = typeList_->GetSelection();
  // The count is tested too because references_ stays filled while the list is cleared for a
  // method; a leftover position must not be turned into a type.
  if (position < 1 || position > static_cast<int32_t>(references_.size()) || typeList_->GetCount() == 0)
    return 0;
  return references_[static_cast<std::size_t>(position - 1)];
}

bool tDotElementEditDialog::OnCategoryChanged(tClassX*, int32_t) {
  if (Category() == kElemAttribute) {
    // Filled only when empty, so a second click on Attribute keeps the current choice.
    if (typeList_->GetCount() == 0) FillTypeList();
    typeList_->Enable(true);
    OnTypeChanged(nullptr, 0);
    spec_->SetText("");
    spec_->Enable(false);
    const bool ofObject = IsObjectType();
    ref_->Enable(ofObject);
    // Ref applies to attributes of object types only. Each category change sets it back to the
    // stored flag, or to off for a new element.
    ref_->SetCheck(ofObject && element_ != nullptr && element_->IsRef());
    static_->SetCheck(false);
    static_->Enable(false);
    return true;
  }
  // Clearing makes ChosenReference return 0, but typeRef_ is kept, so returning to Attribute
  // selects the same type again.
  typeList_->Clear();
  typeList_->Enable(false);
  len_->Enable(false);
  dec_->Enable(false);
  spec_->Enable(true);
  spec_->SetText(element_ != nullptr ? tString(element_->GetSpec()) : tString());
  ref_->SetCheck(false);
  ref_->Enable(false);
  static_->Enable(true);
  // Static is the reverse of the member flag; a new method starts as a member.
  static_->SetCheck(element_ != nullptr && !element_->IsMember());
  return true;
}

bool tDotElementEditDialog::OnTypeChanged(tClassX*, int32_t) {
  const int32_t reference = ChosenReference();
  // With nothing chosen the last real choice stays remembered.
  if (reference != 0) typeRef_ = reference;
  tRef<tDescriptor> record(reference > 0 && !is_object_type_ref(reference) ? model_->GetDomainById(reference)
                                                                           : nullptr);
  // The cast also takes a null record, so a null domain covers no choice, an object type and a
  // reference not found. All of them blank and disable both size fields.
  auto* domain = dynamic_cast<tDomainDescr*>(record.Get());
  // Emptying a field leaves the remembered number as it was, so that a type whose length may be
  // set shows it again.
  const auto show = [this](tEditLine* field, bool editable, int32_t remembered, int32_t maxLen, int32_t own) {
    if (!editable) {
      // The flag keeps the change handlers from storing 0 when the dialog blanks a field. A length
      // of 20 thus comes back after a detour over a type without a length.
      filling_ = true;
      field->SetText("");
      filling_ = false;
      field->Enable(false);
      return;
    }
    // A remembered 300 under a maximum of 255 shows 255. If the outcome is 0, because nothing is
    // remembered or the maximum is 0, the domain's own value is shown.
    int32_t value = std::min(remembered, maxLen);
    if (value == 0) value = own;
    // Not guarded by filling_, so the number shown becomes the remembered one: after a cut from
    // 300 to 255, 255 is carried on.
    field->SetText(number_text(value));
    field->Enable(true);
  };
  const int32_t maxLen = domain != nullptr ? domain->GetMaxLen() : 0;
  show(len_, domain != nullptr && domain->IsLenEditable(), length_, maxLen, domain ? domain->GetLen() : 0);
  show(dec_, domain != nullptr && domain->IsDecEditable(), decimals_, maxLen, domain ? domain->GetDec() : 0);
  return true;
}

bool tDotElementEditDialog::OnLenChanged(tClassX*, int32_t) {
  if (!filling_) length_ = leading_number(len_->GetText());
  return true;
}

bool tDotElementEditDialog::OnDecChanged(tClassX*, int32_t) {
  if (!filling_) decimals_ = leading_number(dec_->GetText());
  return true;
}

int32_t tDotElementEditDialog::GetValues(tString& name, int32_t& typeRef, int32_t& length, int32_t& decimals,
                                         bool& ref, tString& spec, bool& member) {
  name = name_->GetText();
  const int32_t category = Category();
  // Everything is reset first, so the caller finds zero or empty values in the outputs that do not
  // belong to the category.
  typeRef = 0;
  length = 0;
  decimals = 0;
  ref = false;
  spec = tString();
  member = false;
  if (category == kElemAttribute) {
    typeRef = ChosenReference();
    if (typeRef != 0) {
      length = leading_number(len_->GetText());
      decimals = leading_number(dec_->GetText());
      ref = ref_->GetCheck();
    }
  } else {
    spec = spec_->GetText();
    member = !static_->GetCheck();
  }
  return category;
}

bool tDotElementEditDialog::CheckTypeChange() {
  const int32_t reference = ChosenReference();
  // A new element, a method or an attribute without a chosen type has no earlier type to compare
  // with, so there is nothing to guard.
  if (element_ == nullptr || Category() != kElemAttribute || reference == 0) return true;
  const int32_t length = leading_number(len_->GetText());
  const int32_t decimals = leading_number(dec_->GetText());
  const int32_t stored = stored_reference(element_->IsObject(), element_->GetTypeId());
  const tString name = element_->GetName();
  const int32_t id = element_->GetIdentifier();
  // Answering No only skips the update of the foreign keys; the change itself is still accepted,
  // since the callers return true either way.
  const auto propagate = [&] {
    if (!ask_with_name(kPropagateToKeys, name)) return;
    if (owner_ != nullptr)
      owner_->PropagateToForeignKeys(element_, reference, length, decimals);
    else
      propagate_to_foreign_keys(model_, element_, reference, length, decimals);
  };
  // With the type unchanged, only a new length or new decimals matter. They are never refused
  // here; at most the question about foreign keys is asked.
  if (reference == stored) {
    if (length == element_->GetLen() && decimals == element_->GetDec()) return true;
    if (element_use(model_, id, false, true) == 2) propagate();
    return true;
  }
  const int32_t use = element_use(model_, id, true, true);
  if (use == 0) return true;
  // This value blocks a change of type altogether, before the bits of the other values are looked
  // at.
  if (use == 1) {
    inform_with_name(kCannotRetype, name);
    return false;
  }
  // Bit 4 demands an indexable type, which an object type never satisfies here. A use of 2 goes
  // straight to the question; 6 does so only for an indexable base type.
  if ((use & 4) == 0 || (!is_object_type_ref(reference) && tBaseDomainsDescr::IsTypeIndexable(reference))) {
    propagate();
    return true;
  }
  inform_with_name(kKeyNeedsIndexable, name);
  return false;
}

bool tDotElementEditDialog::OnOk(tClassX*, int32_t) {
  const tString name = name_->GetText();
  if (is_blank(name)) {
    inform_with_name(kElementNameEmpty);
    return true;
  }
  const int32_t category = Category();
  // The lookup covers only the elements of this type, so other types may use the same element
  // name.
  tRef<tDataObjectsTypeElDescr> elements(model_->NewObjectTypeElsDescr(type_->GetIdentifier()));
  const int32_t record = elements ? elements->FindName(name) : -1;
  if (record > 0) {
    tRef<tDataObjectTypeElDescr> found(new tDataObjectTypeElDescr(model_, record));
    const bool self = element_ != nullptr && found->GetIdentifier() == element_->GetIdentifier();
    // Methods may share a name: a function AREA beside a procedure AREA passes, while an attribute
    // AREA beside either is refused.
    const bool methods = category != kElemAttribute && found->GetElemType() != kElemAttribute;
    if (!self && !methods) {
      inform_with_name(kElementExists, name);
      return true;
    }
  }
  // The element line of a varray or nested table carries the type's name, which cannot change
  // here: it was confirmed when the type was named.
  if (name_->IsEnabled() && !model_->ConfirmKeyword(name)) return true;
  // Mended: "abc" or -5 in the length or the decimals was stored as it was read (0, -5).
  if (category == kElemAttribute && ChosenReference() != 0) {
    // Checked before leading_number is used below, since that would turn unreadable text into 0
    // without a word.
    for (tEditLine* box : {len_, dec_}) {
      if (holds_number(box)) continue;
      inform_with_name(kNotANumber);
      box->SetFocus();
      return true;
    }
    const int32_t reference = ChosenReference();
    const int32_t length = len_->IsEnabled() ? leading_number(len_->GetText()) : 0;
    const int32_t decimals = dec_->IsEnabled() ? leading_number(dec_->GetText()) : 0;
    // The size rules belong to base domains, so object types skip them.
    const uint32_t refusal =
        is_object_type_ref(reference) ? 0 : tBaseDomainsDescr::SizeRefusal(reference, length, decimals);
    // The refusal is the id of the text to show and also picks the box to go to: the length box
    // for the invalid length text, the decimals box for the rest.
    if (refusal != 0) {
      inform_with_name(refusal);
      (refusal == IDS_FIELDS_INVALID_LENGTH ? len_ : dec_)->SetFocus();
      return true;
    }
  }
  // Kept last because it may already update foreign keys; a refusal after it would leave those
  // changed while the dialog is still open.
  if (!CheckTypeChange()) return true;
  Accept();
  return true;
}

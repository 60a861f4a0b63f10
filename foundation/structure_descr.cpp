/*
 * Keeps field and tag definitions in two lists and shows each definition as a descriptor with
 * numbered items that can be read and written. GetItem makes a new view on every call, and the
 * view points straight at the list's own definition, so an edit through one view is seen by the
 * list and by other views of it. A view takes a reference on its list when built and gives it back
 * when destroyed. A tIndexInfoDescr can also be built without a list and then works on a
 * definition of its own.
 */
#include "foundation/structure_descr.h"

namespace {

const char* const kFieldItems[] = {"NAME", "TYPE", "LEN", "DEC", nullptr};
// tag_entry in table_create.cpp looks these names up by text, DECEND included, so the spelling
// must stay the same in both places. The order gives the handles used in the switches below.
const char* const kTagItems[] = {"NAME", "EXPR", "CONDITION", "UNIQUE", "DECEND", nullptr};

int32_t grown_capacity(int32_t count) {
  // Integer division rounds up to a multiple of 8: a count of 8 gives 15 / 8 * 8 = 8, a count of 9
  // gives 16 / 8 * 8 = 16.
  return (count + 7) / 8 * 8;
}

}  // namespace

// ---- tFieldsDescr

tFieldDef* tFieldsDescr::At(int32_t handle) {
  // Checked before the cast below, which would turn a handle of 0 into a huge index.
  if (handle < 1 || handle > Count()) return nullptr;
  return defs_[static_cast<std::size_t>(handle - 1)].get();
}

tTmpStr tFieldsDescr::ItemText(int32_t handle) {
  const tFieldDef* def = At(handle);
  return def ? tTmpStr(def->name) : tTmpStr();
}

tDescriptor* tFieldsDescr::GetItem(int32_t handle) {
  tFieldDef* def = At(handle);
  return def ? new tFieldInfoDescr(this, def) : nullptr;
}

void tFieldsDescr::AddField(const tStr& name, char type, int32_t length, int32_t decimals) {
  auto def = std::make_unique<tFieldDef>();
  def->name = name;
  def->type = type;
  def->length = length;
  def->decimals = decimals;
  // Growth of the vector moves only the pointers, so a def_ held by a view still points at its
  // definition.
  defs_.push_back(std::move(def));
  // Only the number Capacity() reports; the vector manages its own storage. The ninth field takes
  // it from 8 to 16.
  if (Count() > capacity_) capacity_ = grown_capacity(Count());
}

// ---- tIndexesDescr

tTagDef* tIndexesDescr::At(int32_t handle) {
  if (handle < 1 || handle > Count()) return nullptr;
  return defs_[static_cast<std::size_t>(handle - 1)].get();
}

tTmpStr tIndexesDescr::ItemText(int32_t handle) {
  const tTagDef* def = At(handle);
  return def ? tTmpStr(def->name) : tTmpStr();
}

tDescriptor* tIndexesDescr::GetItem(int32_t handle) {
  tTagDef* def = At(handle);
  return def ? new tIndexInfoDescr(this, def) : nullptr;
}

void tIndexesDescr::AddTag(const tStr& name, const tStr& expression, const tStr& filter, bool unique,
                           bool descending) {
  // Filled as the NAME..DECEND puts would fill it; no view is made, so that a list nobody holds
  // yet is not released to 0 by the view's reference.
  auto def = std::make_unique<tTagDef>();
  def->name = name;
  def->expression = expression;
  def->filter = filter;
  def->unique = unique;
  def->descending = descending;
  defs_.push_back(std::move(def));
  if (Count() > capacity_) capacity_ = grown_capacity(Count());
}

// ---- tFieldInfoDescr

tFieldInfoDescr::tFieldInfoDescr(tFieldsDescr* list, tFieldDef* def)
    : tFixedDescr(kFieldItems), list_(list), def_(def) {
  list_->AddRef();
}

tFieldInfoDescr::~tFieldInfoDescr() {
  // This may be the last reference, so def_ must not be used after it.
  list_->Release();
}

bool tFieldInfoDescr::GetField(tString& out, int32_t handle) {
  switch (handle) {
    case 1:
      out = def_->name;
      return true;
    case 2: {
      const char type[2] = {def_->type, '\0'};
      out = type;
      return true;
    }
    case 3:
      out = tString(static_cast<long>(def_->length));
      return true;
    case 4:
      out = tString(static_cast<long>(def_->decimals));
      return true;
    default:
      out = "";
      return false;
  }
}

bool tFieldInfoDescr::GetFieldLong(int32_t& out, int32_t handle) {
  // Only LEN and DEC read as numbers; other handles give false with out set to 0.
  if (handle == 3 || handle == 4) {
    out = handle == 3 ? def_->length : def_->decimals;
    return true;
  }
  out = 0;
  return false;
}

bool tFieldInfoDescr::PutField(const tStr& text, int32_t handle) {
  switch (handle) {
    case 1:
      def_->name = text;
      return true;
    case 2:
      // Only the first character counts: "Num" stores 'N'.
      def_->type = text.Str()[0];
      return true;
    case 3:
    case 4:
      return PutFieldLong(tSubStr(text).ToLong(), handle);
    default:
      return false;
  }
}

bool tFieldInfoDescr::PutFieldLong(int32_t value, int32_t handle) {
  if (handle == 3) {
    def_->length = value;
    return true;
  }
  if (handle == 4) {
    def_->decimals = value;
    return true;
  }
  return false;
}

// ---- tIndexInfoDescr

tIndexInfoDescr::tIndexInfoDescr(tIndexesDescr* list, tTagDef* def)
    : tFixedDescr(kTagItems), list_(list), def_(def) {
  list_->AddRef();
}

// owned_ is declared before def_, so it is filled by the time def_ takes its pointer. list_ stays
// null, which tells the destructor that there is no reference to release.
tIndexInfoDescr::tIndexInfoDescr(const tStr& name, const tStr& expression, const tStr& filter, bool unique,
                                 bool descending)
    : tFixedDescr(kTagItems), owned_(std::make_unique<tTagDef>()), def_(owned_.get()) {
  def_->name = name;
  def_->expression = expression;
  def_->filter = filter;
  def_->unique = unique;
  def_->descending = descending;
}

tIndexInfoDescr::~tIndexInfoDescr() {
  if (list_) list_->Release();
}

bool tIndexInfoDescr::GetField(tString& out, int32_t handle) {
  switch (handle) {
    case 1:
      out = def_->name;
      return true;
    case 2:
      out = def_->expression;
      return true;
    case 3:
      out = def_->filter;
      return true;
    case 4:
      out = def_->unique ? "T" : "F";
      return true;
    case 5:
      out = def_->descending ? "T" : "F";
      return true;
    default:
      out = "";
      return false;
  }
}

bool tIndexInfoDescr::GetFieldLong(int32_t& out, int32_t handle) {
  if (handle == 4 || handle == 5) {
    out = (handle == 4 ? def_->unique : def_->descending) ? 1 : 0;
    return true;
  }
  out = 0;
  return false;
}

bool tIndexInfoDescr::PutField(const tStr& text, int32_t handle) {
  switch (handle) {
    case 1:
      def_->name = text;
      return true;
    case 2:
      def_->expression = text;  // empty: no expression
      return true;
    case 3:
      def_->filter = text;  // empty: no filter
      return true;
    case 4:
      // Only a capital T sets the flag; "t", "1" and an empty text clear it. GetField writes "T"
      // or "F", so its text can be put back unchanged.
      def_->unique = text.Str()[0] == 'T';
      return true;
    case 5:
      def_->descending = text.Str()[0] == 'T';
      return true;
    default:
      return false;
  }
}

bool tIndexInfoDescr::PutFieldLong(int32_t value, int32_t handle) {
  if (handle == 4) {
    // Numbers other than 0 set the flag, and it reads back as 1 whatever was put.
    def_->unique = value != 0;
    return true;
  }
  if (handle == 5) {
    def_->descending = value != 0;
    return true;
  }
  return false;
}

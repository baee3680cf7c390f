/*
 * Gives each PDF object handle a counted hold on its document implementation and forwards every
 * object operation to that implementation. A handle with an implementation holds two counts: a
 * document reference, whose last release deletes the implementation, and a count on the object
 * itself, kept by the implementation. Copies take both counts, moves pass them on untouched, and
 * destruction gives them back. Accessors turn a null object into a FATAL error naming the
 * operation, while the typed dictionary look-ups throw GLIB_Exception.
 */
#include "GLOB_Object.h"

#include "GLIB_Exception.h"
#include "GLIB_LogMessage.h"
#include "GLOB_Doc.h"
#include "GLOB_Impl.h"
#include "GLOB_ObjectFactory.h"
#include "GLOB_StreamData.h"
#include "iGLOB_Fatal.h"

#include <utility>

static GLOB_ObjectFactoryInit GLOB_ObjectFactoryInitInst;

namespace {

// Indexed by ObjectType value, so the order must follow the enum from Null (0) to Reference (10).
const char* const kTypeWords[] = {"Null",  "Boolean", "Integer", "Real", "Name",     "String",
                                  "Array", "Dict",    "Stream",  "Mark", "Reference"};

// With key Count, middle " to be an integer, found a " and a Real found, the message reads
// "Expecting Count to be an integer, found a Real"; line is the caller's line.
[[noreturn]] void ThrowWrongType(const GLOB_Name& key, const char* middle,
                                 GLOB_Object::ObjectType found, int line) {
    GLIB_OStringStream text;
    text << "Expecting " << key << middle << GLOB_Object::GetTypeAsString(found);
    throw GLIB_Exception(1151007, text.str().c_str(), "GLOB_Object", line);
}

} // namespace

GLOB_Object::GLOB_Object(GLOB_Impl* impl, const Handle& handle) : m_handle(), m_impl(nullptr) {
    Attach(impl, handle);
}

GLOB_Object::GLOB_Object(const GLOB_Object& other) : m_handle(), m_impl(nullptr) {
    Attach(other.m_impl, other.m_handle);
}

// Assigning an object to itself leaves both counts as they are, so the work is skipped.
GLOB_Object& GLOB_Object::operator=(const GLOB_Object& other) {
    if (&other == this) {
        return *this;
    }
    // The other object may be held only through this one (an element of a container that this
    // object alone keeps alive): take the new reference first.
    GLOB_Object keep(other);
    Detach();
    Attach(keep.m_impl, keep.m_handle);
    return *this;
}

GLOB_Object::GLOB_Object(GLOB_Object&& other) noexcept
    : m_handle(other.m_handle), m_impl(other.m_impl) {
    // The other's handle is left in place, but with no implementation it is a null object and its
    // destructor releases nothing.
    other.m_impl = nullptr;
}

GLOB_Object& GLOB_Object::operator=(GLOB_Object&& other) noexcept {
    if (&other != this) {
        // Released on return, after the other's reference is taken over.
        const GLOB_Object old(std::move(*this));
        m_handle = other.m_handle;
        m_impl = other.m_impl;
        other.m_impl = nullptr;
    }
    return *this;
}

// A destructor must not throw, so a failed release is logged and dropped.
GLOB_Object::~GLOB_Object() {
    try {
        Detach();
    } catch (...) {
        GLIB_LogMessage::Log(GLIB_ERROR, "Releasing a PDF object failed", "GLOB_Object", __LINE__);
    }
}

// The handle and implementation are stored first because IncrementRefCount reads them back through
// *this.
void GLOB_Object::Attach(GLOB_Impl* impl, const Handle& handle) {
    m_handle = handle;
    m_impl = impl;
    if (m_impl != nullptr) {
        m_impl->AddDocReference();
        m_impl->IncrementRefCount(*this);
    }
}

// The object's count is released before the document reference, because releasing the last
// document reference deletes the implementation that DecrementRefCount runs on.
void GLOB_Object::Detach() {
    GLOB_Impl* impl = m_impl;
    if (impl == nullptr) {
        return;
    }
    // If the decrement throws, the document reference is still given back and m_impl cleared
    // before rethrowing, so the object never keeps a reference it no longer counts.
    try {
        impl->DecrementRefCount(*this);
    } catch (...) {
        m_impl = nullptr;
        if (impl->RemoveDocReference()) {
            delete impl;
        }
        throw;
    }
    m_impl = nullptr;
    if (impl->RemoveDocReference()) {
        delete impl;
    }
}

// For AsInteger the message is "GLOB_Object::AsInteger called on a null object".
void GLOB_Object::NullObjectUsed(const char* operation) {
    GLIB_OStringStream text;
    text << "GLOB_Object::" << operation << " called on a null object";
    iGLOB_Fatal(text.str(), "GLOB_Object", __LINE__);
}

// A null object reports Null without asking any implementation.
GLOB_Object::ObjectType GLOB_Object::GetObjType() const {
    return m_impl == nullptr ? Null : m_impl->GetObjType(*this);
}

bool GLOB_Object::IsObjIndirect() const {
    return m_impl != nullptr && m_impl->IsObjIndirect(*this);
}

GLOB_Object::ObjectID GLOB_Object::ObjectIdentifier() const {
    return CheckedImpl("ObjectIdentifier").ObjectIdentifier(*this);
}

int GLOB_Object::AsInteger() const {
    return CheckedImpl("AsInteger").AsInteger(*this);
}

bool GLOB_Object::AsBoolean() const {
    return CheckedImpl("AsBoolean").AsBoolean(*this);
}

// An Integer 3 comes back as 3.0; any other type goes to the implementation's AsReal.
double GLOB_Object::AsReal() const {
    GLOB_Impl& impl = CheckedImpl("AsReal");
    if (impl.GetObjType(*this) == Integer) {
        return static_cast<double>(impl.AsInteger(*this));
    }
    return impl.AsReal(*this);
}

GLOB_Name GLOB_Object::AsName() const {
    return CheckedImpl("AsName").AsName(*this);
}

GLIB_String GLOB_Object::AsString() const {
    return CheckedImpl("AsString").AsString(*this);
}

GLOB_Object GLOB_Object::Get(unsigned int index) const {
    return CheckedImpl("Get").Get(*this, index);
}

void GLOB_Object::Insert(unsigned int index, const GLOB_Object& object) {
    CheckedImpl("Insert").Insert(*this, index, object);
}

unsigned int GLOB_Object::Length() const {
    return CheckedImpl("Length").Length(*this);
}

void GLOB_Object::Put(unsigned int index, const GLOB_Object& object) {
    CheckedImpl("Put").Put(*this, index, object);
}

void GLOB_Object::Remove(unsigned int index) {
    CheckedImpl("Remove").Remove(*this, index);
}

GLOB_Object GLOB_Object::Get(const GLOB_Name& key) const {
    return CheckedImpl("Get").Get(*this, key);
}

bool GLOB_Object::GetKnown(const GLOB_Name& key, GLOB_Object* value) const {
    return CheckedImpl("GetKnown").GetKnown(*this, key, value);
}

bool GLOB_Object::HasKey(const GLOB_Name& key) const {
    return CheckedImpl("HasKey").HasKey(*this, key);
}

void GLOB_Object::Put(const GLOB_Name& key, const GLOB_Object& object) {
    CheckedImpl("Put").Put(*this, key, object);
}

void GLOB_Object::Remove(const GLOB_Name& key) {
    CheckedImpl("Remove").Remove(*this, key);
}

unsigned int GLOB_Object::DictSize() const {
    return CheckedImpl("DictSize").DictSize(*this);
}

void GLOB_Object::GetKeys(GLOB_NameVector* keys, SortMode mode) const {
    CheckedImpl("GetKeys").GetKeys(*this, keys, mode);
}

void GLOB_Object::GetKeyValues(GLOB_KeyValueVector* entries, SortMode mode) const {
    CheckedImpl("GetKeyValues").GetKeyValues(*this, entries, mode);
}

void GLOB_Object::GetValues(GLOB_ObjectVector* values) const {
    CheckedImpl("GetValues").GetValues(*this, values);
}

GLOB_StreamData GLOB_Object::StreamData() const {
    return CheckedImpl("StreamData").StreamData(*this);
}

GLOB_Object GLOB_Object::StreamDict() const {
    return CheckedImpl("StreamDict").StreamDict(*this);
}

GLOB_Doc GLOB_Object::Doc() const {
    // A null object has no implementation to name, so the factory's document stands for it.
    return m_impl == nullptr ? GLOB_ObjectFactory::Doc() : GLOB_Doc(m_impl);
}

// The copy always goes into the factory's document with COPY_ALL, even when this object already
// lives there.
GLOB_Object GLOB_Object::Clone() const {
    return GLOB_ObjectFactory::Doc().Copy(*this, GLOB_Doc::COPY_ALL);
}

// A null object equals any object whose type is Null, a Null of a document included.
bool GLOB_Object::IsDeepEqual(const GLOB_Object& other) const {
    if (m_impl == nullptr) {
        return other.GetObjType() == Null;
    }
    return m_impl->IsDeepEqual(*this, other);
}

const char* GLOB_Object::GetTypeAsString(ObjectType type) {
    // Any value outside 0 to 10, such as 12, gives "Unknown" rather than reading past the table.
    return type >= Null && type <= Reference ? kTypeWords[type] : "Unknown";
}

// A missing key gives the default; a key present with another type throws code 1151007 instead of
// falling back.
bool GLOB_Object::GetAsBoolean(const GLOB_Name& key, bool defaultValue) const {
    GLOB_Object value;
    if (!GetKnown(key, &value)) {
        return defaultValue;
    }
    if (value.GetObjType() != Boolean) {
        ThrowWrongType(key, " to be a boolean, found a ", value.GetObjType(), __LINE__);
    }
    return value.AsBoolean();
}

// With no default, a missing key throws code 1151008, e.g. "Unable to find Count".
int GLOB_Object::GetAsInteger(const GLOB_Name& key) const {
    GLOB_Object value;
    if (!GetKnown(key, &value)) {
        GLIB_OStringStream text;
        text << "Unable to find " << key;
        throw GLIB_Exception(1151008, text.str().c_str(), "GLOB_Object", __LINE__);
    }
    if (value.GetObjType() != Integer) {
        ThrowWrongType(key, " to be a Integer, found a ", value.GetObjType(), __LINE__);
    }
    return value.AsInteger();
}

int GLOB_Object::GetAsInteger(const GLOB_Name& key, int defaultValue) const {
    GLOB_Object value;
    if (!GetKnown(key, &value)) {
        return defaultValue;
    }
    if (value.GetObjType() != Integer) {
        ThrowWrongType(key, " to be an integer, found a ", value.GetObjType(), __LINE__);
    }
    return value.AsInteger();
}

// An Integer is accepted and widened, so /Width 5 gives 5.0; a Real is returned as is and any
// other type throws.
double GLOB_Object::GetAsReal(const GLOB_Name& key, double defaultValue) const {
    GLOB_Object value;
    if (!GetKnown(key, &value)) {
        return defaultValue;
    }
    const ObjectType type = value.GetObjType();
    if (type == Integer) {
        return static_cast<double>(value.AsInteger());
    }
    if (type != Real) {
        ThrowWrongType(key, " to be a real, found a ", type, __LINE__);
    }
    return value.AsReal();
}

// The Cos table: objects of the open documents through their handles.
#include "FixedDecimal.h"
#include "HostEntryFor.h"
#include "HostErrors.h"
#include "HostFunctionSets.h"
#include "StandinHost.h"

#include <algorithm>
#include <limits>

namespace standin {
namespace {

HostDocuments& Documents() {
    return Host::Current().Documents();
}

CosObject Resolve(OPAQUE_64_BITS handle) {
    return Documents().Resolve(handle);
}

// The object with a document, as every operation but the type test needs it.
CosObject ResolveOwned(OPAQUE_64_BITS handle) {
    CosObject object = Resolve(handle);
    // A handle resolving to no document is refused here, so callers can use object.document
    // without a check.
    if (!object.document) {
        throw HostError(kHostErrorBadObject, "the null object has no document");
    }
    return object;
}

std::string KeyOf(ASAtom key) {
    const char* text = Host::Current().Atoms().ToString(key);
    if (!text) {
        throw HostError(kHostErrorBadArgument, "unknown atom as key");
    }
    // QPDF dictionary keys carry a leading slash, so the atom Type becomes /Type.
    return std::string("/") + text;
}

// A stream's dictionary stands for the stream, as in a PDF library.
QPDFObjectHandle DictionaryOf(CosObject object) {
    if (object.object.isDictionary()) {
        return object.object;
    }
    if (object.object.isStream()) {
        return object.object.getDict();
    }
    throw HostError(kHostErrorWrongType, "not a dictionary");
}

QPDFObjectHandle ArrayOf(CosObject object) {
    if (!object.object.isArray()) {
        throw HostError(kHostErrorWrongType, "not an array");
    }
    return object.object;
}

// A value to put into a container of the document: null, or an object of the same document.
QPDFObjectHandle ValueFor(const HostDocument& container, OPAQUE_64_BITS handle) {
    CosObject value = Resolve(handle);
    // A value with no document, such as the null object, may go into any container.
    if (value.document && value.document != &container) {
        throw HostError(kHostErrorOtherDocument, "value of another document");
    }
    return value.object;
}

OPAQUE_64_BITS NewObject(CosDoc* cosDoc, ASBool indirect, QPDFObjectHandle object) {
    HostDocument& document = Documents().Of(cosDoc);
    // A direct object is only wrapped in a handle; an indirect one first needs the document
    // modifiable, becomes a new indirect object and marks the document dirty, in that order so a
    // refused document is left unchanged.
    if (indirect) {
        document.RequireModify();
        object = document.Pdf().makeIndirectObject(object);
        document.MarkDirty();
    }
    return Documents().Handle(document, object);
}

int32_t ObjGetType(OPAQUE_64_BITS handle) {
    // Tests run in this order; a real is reported as the fixed type, and anything unmatched, null
    // included, as the null type.
    QPDFObjectHandle object = Resolve(handle).object;
    if (object.isInteger()) {
        return kCosIntegerType;
    }
    if (object.isReal()) {
        return kCosFixedType;
    }
    if (object.isBool()) {
        return kCosBooleanType;
    }
    if (object.isName()) {
        return kCosNameType;
    }
    if (object.isString()) {
        return kCosStringType;
    }
    if (object.isDictionary()) {
        return kCosDictType;
    }
    if (object.isArray()) {
        return kCosArrayType;
    }
    if (object.isStream()) {
        return kCosStreamType;
    }
    return kCosNullType;
}

CosDoc* ObjGetDoc(OPAQUE_64_BITS handle) {
    return ResolveOwned(handle).document->AsCosDoc();
}

OPAQUE_64_BITS NewFixed(CosDoc* cosDoc, ASBool indirect, ASFixed value) {
    // A direct fixed value gets its own handle from FixedHandle; an indirect one is written as a
    // real from the value's shortest decimal text.
    if (!indirect) {
        return Documents().FixedHandle(Documents().Of(cosDoc), value);
    }
    return NewObject(cosDoc, indirect, QPDFObjectHandle::newReal(FixedToShortestText(value)));
}

OPAQUE_64_BITS NewString(CosDoc* document, ASBool indirect, const char* text, int32_t length) {
    // A negative length throws, as does a positive one with null text; length 0 gives an empty
    // string even with null text.
    if (length < 0 || (!text && length > 0)) {
        throw HostError(kHostErrorBadArgument, "string of no text");
    }
    const std::string bytes = length > 0 ? std::string(text, static_cast<size_t>(length)) : "";
    return NewObject(document, indirect, QPDFObjectHandle::newString(bytes));
}

// The expected size is ignored, for arrays and dictionaries alike.
OPAQUE_64_BITS NewArray(CosDoc* document, ASBool indirect, int32_t /*expected*/) {
    return NewObject(document, indirect, QPDFObjectHandle::newArray());
}

OPAQUE_64_BITS NewDict(CosDoc* document, ASBool indirect, int32_t /*expected*/) {
    return NewObject(document, indirect, QPDFObjectHandle::newDictionary());
}

// A real number's whole part is rounded down, after the rounding to 16.16 that FixedValue does:
// a real whose fixed value is saturated lies beyond the range exactly when this whole part does.
int32_t IntegerValue(OPAQUE_64_BITS handle) {
    QPDFObjectHandle object = Resolve(handle).object;
    if (object.isReal()) {
        int32_t whole = 0;
        if (!DecimalTextFloor(object.getRealValue(), &whole)) {
            throw HostError(kHostErrorDamagedFile, "unreadable real number");
        }
        return whole;
    }
    if (!object.isInteger()) {
        throw HostError(kHostErrorWrongType, "not a number");
    }
    // Integers beyond int32 are clamped: 3000000000 gives 2147483647 and -3000000000 gives
    // -2147483648.
    const long long value = object.getIntValue();
    return static_cast<int32_t>(std::clamp<long long>(value, std::numeric_limits<int32_t>::min(),
                                                      std::numeric_limits<int32_t>::max()));
}

ASFixed FixedValue(OPAQUE_64_BITS handle) {
    QPDFObjectHandle object = Resolve(handle).object;
    // Integers go through IntegerToFixed; reals are parsed from their decimal text, and text that
    // DecimalTextToFixed rejects is reported as a damaged file.
    if (object.isInteger()) {
        return IntegerToFixed(object.getIntValue());
    }
    if (!object.isReal()) {
        throw HostError(kHostErrorWrongType, "not a number");
    }
    ASFixed value = 0;
    if (!DecimalTextToFixed(object.getRealValue(), &value)) {
        throw HostError(kHostErrorDamagedFile, "unreadable real number");
    }
    return value;
}

OPAQUE_64_BITS DictGet(OPAQUE_64_BITS dictionary, ASAtom key) {
    CosObject container = ResolveOwned(dictionary);
    // A missing key yields QPDF's null object, returned as a handle of this document rather than
    // an error.
    QPDFObjectHandle value = DictionaryOf(container).getKey(KeyOf(key));
    return Documents().Handle(*container.document, value);
}

void DictPut(OPAQUE_64_BITS dictionary, ASAtom key, OPAQUE_64_BITS value) {
    CosObject container = ResolveOwned(dictionary);
    // Modification is required before any lookup or change, so a refused document throws with its
    // dictionary untouched.
    container.document->RequireModify();
    QPDFObjectHandle entries = DictionaryOf(container);
    const std::string name = KeyOf(key);
    QPDFObjectHandle newValue = ValueFor(*container.document, value);
    // A direct null removes the key, while an indirect reference, even one to null, is stored as
    // given.
    if (newValue.isNull() && !newValue.isIndirect()) {
        entries.removeKey(name);
    } else {
        entries.replaceKey(name, newValue);
    }
    // Marked dirty only after the change succeeded; any throw above leaves the flag as it was.
    container.document->MarkDirty();
}

ASBool DictKnown(OPAQUE_64_BITS dictionary, ASAtom key) {
    // A stream's dictionary is searched, as for DictGet.
    return DictionaryOf(ResolveOwned(dictionary)).hasKey(KeyOf(key)) ? 1 : 0;
}

OPAQUE_64_BITS ArrayGet(OPAQUE_64_BITS array, int32_t index) {
    CosObject container = ResolveOwned(array);
    QPDFObjectHandle items = ArrayOf(container);
    // An index outside 0 to length - 1 gives a zeroed handle instead of throwing, unlike ArrayPut.
    if (index < 0 || index >= items.getArrayNItems()) {
        return OPAQUE_64_BITS{0, 0};
    }
    return Documents().Handle(*container.document, items.getArrayItem(index));
}

// An index equal to the length appends.
void ArrayPut(OPAQUE_64_BITS array, int32_t index, OPAQUE_64_BITS value) {
    CosObject container = ResolveOwned(array);
    container.document->RequireModify();
    QPDFObjectHandle items = ArrayOf(container);
    QPDFObjectHandle newValue = ValueFor(*container.document, value);
    const int length = items.getArrayNItems();
    // For length 3, index 3 appends and index 4 throws; the value's document was already checked
    // by ValueFor.
    if (index < 0 || index > length) {
        throw HostError(kHostErrorOutOfRange, "array index beyond the end");
    }
    if (index == length) {
        items.appendItem(newValue);
    } else {
        items.setArrayItem(index, newValue);
    }
    container.document->MarkDirty();
}

int32_t ArrayLength(OPAQUE_64_BITS array) {
    // A non-array throws instead of giving a length.
    return ArrayOf(ResolveOwned(array)).getArrayNItems();
}

OPAQUE_64_BITS DocGetRoot(CosDoc* cosDoc) {
    HostDocument& document = Documents().Of(cosDoc);
    // The root comes from QPDF's getRoot and is handed out like any other object.
    return Documents().Handle(document, document.Pdf().getRoot());
}

} // namespace

void InstallCosFunctions(HostTableRegistry& tables) {
    // Each line registers one function of this file under its Cos selector.
    InstallHostFunction<kHostTableCos, kSelCosObjGetType, &ObjGetType>(tables);
    InstallHostFunction<kHostTableCos, kSelCosObjGetDoc, &ObjGetDoc>(tables);
    InstallHostFunction<kHostTableCos, kSelCosNewFixed, &NewFixed>(tables);
    InstallHostFunction<kHostTableCos, kSelCosNewString, &NewString>(tables);
    InstallHostFunction<kHostTableCos, kSelCosNewArray, &NewArray>(tables);
    InstallHostFunction<kHostTableCos, kSelCosNewDict, &NewDict>(tables);
    InstallHostFunction<kHostTableCos, kSelCosIntegerValue, &IntegerValue>(tables);
    InstallHostFunction<kHostTableCos, kSelCosFixedValue, &FixedValue>(tables);
    InstallHostFunction<kHostTableCos, kSelCosDictGet, &DictGet>(tables);
    InstallHostFunction<kHostTableCos, kSelCosDictPut, &DictPut>(tables);
    InstallHostFunction<kHostTableCos, kSelCosDictKnown, &DictKnown>(tables);
    InstallHostFunction<kHostTableCos, kSelCosArrayGet, &ArrayGet>(tables);
    InstallHostFunction<kHostTableCos, kSelCosArrayPut, &ArrayPut>(tables);
    InstallHostFunction<kHostTableCos, kSelCosArrayLength, &ArrayLength>(tables);
    InstallHostFunction<kHostTableCos, kSelCosDocGetRoot, &DocGetRoot>(tables);
}

} // namespace standin

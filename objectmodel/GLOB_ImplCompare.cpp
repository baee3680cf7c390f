/*
 * Decides whether two objects are equal, either shallowly by identity (IsObjEqual) or deeply by
 * contents (IsDeepEqual). A deep comparison threads a DeepEqualRun through IsDeepEqualCore.
 * IsDeepEqualCore settles scalars and numbers directly. For arrays, dictionaries and streams it
 * first records the pair as taken-equal, so cycles end. Direct containers are compared at once
 * through IsDeepEqualContents, while pairs with an indirect side are queued in the run and drained
 * by IsDeepEqualPending after the first pass. A failed comparison is refuted in its run and in the
 * outermost run, and streams compare their dictionaries first and then raw or decoded bytes.
 */
#include "GLOB_Impl.h"

#include "FILT_FilterBuffer.h"
#include "GLIB_New.h"
#include "GLOB_Keys.h"
#include "GLOB_StreamData.h"
#include "iGLOB_Fatal.h"
#include "iGLOB_Nesting.h"
#include "iGLOB_NumberTolerance.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// Integer and Real are the only types that may compare equal across types, by numeric value.
bool IsNumber(GLOB_Object::ObjectType type) {
    return type == GLOB_Object::Integer || type == GLOB_Object::Real;
}

// Builds the message from the text and the streamed type, then passes it to iGLOB_Fatal with this
// file's tag and the caller's line; being noreturn lets the callers' switches end without a
// return.
[[noreturn]] void FatalType(const char* text, GLOB_Object::ObjectType type, int line) {
    GLIB_OStringStream message;
    message << text << type;
    iGLOB_Fatal(message.str(), "GLOB_Impl", line);
}

// Types compared by value in ScalarsEqual; containers, streams and references are left to the
// callers' own switches.
bool IsScalar(GLOB_Object::ObjectType type) {
    return type == GLOB_Object::Null || type == GLOB_Object::Mark || type == GLOB_Object::Boolean ||
           type == GLOB_Object::Integer || type == GLOB_Object::Real || type == GLOB_Object::Name ||
           type == GLOB_Object::String;
}

// Two objects of the same scalar type.
bool ScalarsEqual(const GLOB_Object& first, const GLOB_Object& second,
                  GLOB_Object::ObjectType type) {
    // Callers have already checked that both objects share this type. Reals compare through
    // iGLOB_NumbersEqual's tolerance, while integers compare exactly.
    switch (type) {
    case GLOB_Object::Boolean:
        return first.AsBoolean() == second.AsBoolean();
    case GLOB_Object::Integer:
        return first.AsInteger() == second.AsInteger();
    case GLOB_Object::Real:
        return iGLOB_NumbersEqual(first.AsReal(), second.AsReal());
    case GLOB_Object::Name:
        return first.AsName() == second.AsName();
    case GLOB_Object::String:
        return first.AsString() == second.AsString();
    // Null and Mark carry no value, so any two of the same type are equal.
    default: // Null and Mark
        return true;
    }
}

// The six GLOB_KeyStream keys that describe how a stream's bytes are stored;
// IsDeepEqualStreamEntries compares this group apart from the other keys.
bool IsStreamKey(const GLOB_Name& key) {
    return key == GLOB_KeyStreamLength || key == GLOB_KeyStreamFilter ||
           key == GLOB_KeyStreamDecodeParms || key == GLOB_KeyStreamF ||
           key == GLOB_KeyStreamFFilter || key == GLOB_KeyStreamFDecodeParms;
}

// Reads both streams to their end; equal when their bytes are. A failure leaves the reads to be
// released without Close.
bool SameContents(GLOB_StreamData& first, GLOB_StreamData& second, GLOB_StreamReadMode mode) {
    GLOB_StreamReadState firstRead = first.Open(mode);
    GLOB_StreamReadState secondRead = second.Open(mode);
    FILT_FilterBuffer* firstBuffer = &first.Read(firstRead);
    FILT_FilterBuffer* secondBuffer = &second.Read(secondRead);
    bool equal = true;
    // Each pass compares only the bytes both buffers hold now. Example: if the first stream yields
    // buffers of 4 and 6 bytes and the second one buffer of 10, the first pass compares 4 bytes,
    // the first buffer is refilled, and the second pass compares the remaining 6.
    while (!firstBuffer->IsAtEnd() && !secondBuffer->IsAtEnd()) {
        const unsigned int count =
            std::min(firstBuffer->DataAvailable(), secondBuffer->DataAvailable());
        if (std::memcmp(firstBuffer->GetPtr(), secondBuffer->GetPtr(), count) != 0) {
            equal = false;
            break;
        }
        firstBuffer->Consume(count);
        secondBuffer->Consume(count);
        // A buffer is refilled only once drained, so the other keeps its unread bytes for the next
        // pass.
        if (firstBuffer->DataAvailable() == 0) {
            firstBuffer = &first.Read(firstRead);
        }
        if (secondBuffer->DataAvailable() == 0) {
            secondBuffer = &second.Read(secondRead);
        }
    }
    // Both reads must be exhausted: when one stream is a prefix of the other, the loop ends with
    // equal still true, and this check turns it false.
    equal = equal && firstBuffer->IsAtEnd() && secondBuffer->IsAtEnd();
    first.Close(firstRead);
    second.Close(secondRead);
    return equal;
}

} // namespace

bool GLOB_Impl::IsObjEqual(const GLOB_Object& first, const GLOB_Object& second) const {
    const bool firstIndirect = first.IsObjIndirect();
    // An indirect object never equals a direct one, even with the same value.
    if (firstIndirect != second.IsObjIndirect()) {
        return false;
    }
    const GLOB_Object::ObjectType type = first.GetObjType();
    const GLOB_Object::ObjectType otherType = second.GetObjType();
    if (firstIndirect) {
        // Indirect objects are equal only with the same type and the same identifier; their
        // contents are not looked at.
        return type == otherType && first.ObjectIdentifier() == second.ObjectIdentifier();
    }
    // Example: a direct Integer 2 and a direct Real 2.0 are equal through the tolerance compare of
    // their real values; any other type mismatch is unequal.
    if (type != otherType) {
        return IsNumber(type) && IsNumber(otherType) &&
               iGLOB_NumbersEqual(first.AsReal(), second.AsReal());
    }
    if (IsScalar(type)) {
        return ScalarsEqual(first, second, type);
    }
    switch (type) {
    case GLOB_Object::Array:
    case GLOB_Object::Dict:
        // Direct containers are equal only when they are the same stored object, not merely when
        // their contents match.
        return first.GetHandle() == second.GetHandle();
    default:
        // Direct streams, references and any other type reach the fatal error.
        FatalType("Unsupported direct object type: ", type, __LINE__);
    }
}

bool GLOB_Impl::IsDeepEqual(const GLOB_Object& first, const GLOB_Object& second) const {
    // The outermost run has no outer run; a true answer needs the first pass and every queued
    // indirect pair to pass.
    DeepEqualRun run(nullptr);
    return IsDeepEqualCore(first, second, run) && IsDeepEqualPending(run);
}

bool GLOB_Impl::IsDeepEqualPending(DeepEqualRun& run) const {
    while (!run.m_pending.empty()) {
        // Pairs are taken in the order queued; comparing their contents may queue more pairs,
        // which this loop reaches too, so indirect links are followed without recursion.
        const std::pair<GLOB_Object, GLOB_Object> pair = std::move(run.m_pending.front());
        run.m_pending.pop_front();
        if (!IsDeepEqualContents(pair.first, pair.second, run)) {
            return false;
        }
    }
    return true;
}

bool GLOB_Impl::IsDeepEqualCore(const GLOB_Object& first, const GLOB_Object& second,
                                DeepEqualRun& run) const {
    // Fast path: same document and shallowly equal, or both without a document. Every other case
    // falls through to a compare by value, which also covers objects of different documents.
    if (first.Impl() == second.Impl() &&
        (first.Impl() == nullptr || first.Impl()->IsObjEqual(first, second))) {
        return true;
    }
    const GLOB_Object::ObjectType type = first.GetObjType();
    const GLOB_Object::ObjectType otherType = second.GetObjType();
    if (type != otherType) {
        return IsNumber(type) && IsNumber(otherType) &&
               iGLOB_NumbersEqual(first.AsReal(), second.AsReal());
    }
    if (IsScalar(type)) {
        return ScalarsEqual(first, second, type);
    }
    switch (type) {
    case GLOB_Object::Array:
    case GLOB_Object::Dict:
    case GLOB_Object::Stream: {
        // Containers and streams, direct or not, are compared once per pair: a pair met again is
        // taken as equal, which ends cycles, and the run's answer checks it.
        const IdPair key{ObjectKey(first), ObjectKey(second)};
        bool answer = false;
        // FindOrTakeAsEqual returns true with the stored answer when the pair was met before, in
        // this run or an outer one; otherwise it records the pair as equal for now and returns
        // false so the contents get compared.
        if (run.FindOrTakeAsEqual(key, &answer)) {
            return answer;
        }
        if (first.IsObjIndirect() || second.IsObjIndirect()) {
            // Compared once the pairs under way are done, so that a chain of indirect objects
            // takes no stack.
            run.m_pending.emplace_back(first, second);
            // True here is provisional: IsDeepEqualPending later compares the queued pair, and a
            // failure there makes the whole comparison false.
            return true;
        }
        return IsDeepEqualContents(first, second, run);
    }
    case GLOB_Object::Reference:
        // References compare by identifier only, without being followed.
        return first.ObjectIdentifier() == second.ObjectIdentifier();
    default:
        FatalType("GLOB_Object::IsDeepEqual unsupported object type: ", type, __LINE__);
    }
}

bool GLOB_Impl::IsDeepEqualContents(const GLOB_Object& first, const GLOB_Object& second,
                                    DeepEqualRun& run) const {
    const iGLOB_Nesting level("GLOB_Impl", __LINE__);
    const GLOB_Object::ObjectType type = first.GetObjType();
    bool answer = false;
    // IsDeepEqualCore has already made both types equal, so the first object's type chooses;
    // anything that is neither an array nor a dictionary here is a stream.
    if (type == GLOB_Object::Array) {
        answer = IsDeepEqualArray(first, second, run);
    } else if (type == GLOB_Object::Dict) {
        answer = IsDeepEqualDict(first, second, run);
    } else {
        answer = IsDeepEqualStream(first, second, run);
    }
    if (!answer) {
        // The refuted pair turns false in this run and in the outermost one, so meeting the pair
        // again, even from another nested run, gives false without a new compare.
        run.Refute(IdPair{ObjectKey(first), ObjectKey(second)});
    }
    return answer;
}

bool GLOB_Impl::IsDeepEqualArray(const GLOB_Object& first, const GLOB_Object& second,
                                 DeepEqualRun& run) const {
    const unsigned int length = first.Length();
    if (length != second.Length()) {
        return false;
    }
    for (unsigned int index = 0; index < length; ++index) {
        if (!IsDeepEqualCore(first.Get(index), second.Get(index), run)) {
            return false;
        }
    }
    return true;
}

bool GLOB_Impl::IsDeepEqualDict(const GLOB_Object& first, const GLOB_Object& second,
                                DeepEqualRun& run) const {
    GLOB_KeyValueVector firstEntries;
    GLOB_KeyValueVector secondEntries;
    // Sorting both lists by key lines up equal key sets position by position, so one index walk
    // checks keys and values. Example: {B 1, A 2} and {A 2, B 1} both become A, B.
    first.GetKeyValues(&firstEntries, GLOB_Object::SORTED);
    second.GetKeyValues(&secondEntries, GLOB_Object::SORTED);
    if (firstEntries.size() != secondEntries.size()) {
        return false;
    }
    for (std::size_t index = 0; index < firstEntries.size(); ++index) {
        // With equal sizes and sorted lists, a key mismatch at any index means the key sets
        // differ.
        if (firstEntries[index].first != secondEntries[index].first ||
            !IsDeepEqualCore(firstEntries[index].second, secondEntries[index].second, run)) {
            return false;
        }
    }
    return true;
}

bool GLOB_Impl::IsDeepEqualStreamEntries(const GLOB_Object& first, const GLOB_Object& second,
                                         bool streamKeys, DeepEqualRun& run) const {
    GLOB_KeyValueVector firstEntries;
    GLOB_KeyValueVector secondEntries;
    first.GetKeyValues(&firstEntries, GLOB_Object::UNSORTED);
    second.GetKeyValues(&secondEntries, GLOB_Object::UNSORTED);
    // Keeps only the wanted group: storage keys when streamKeys is true, all other keys when it is
    // false.
    const auto others = [streamKeys](const auto& entry) {
        return IsStreamKey(entry.first) != streamKeys;
    };
    firstEntries.erase(std::remove_if(firstEntries.begin(), firstEntries.end(), others),
                       firstEntries.end());
    secondEntries.erase(std::remove_if(secondEntries.begin(), secondEntries.end(), others),
                        secondEntries.end());
    if (firstEntries.size() != secondEntries.size()) {
        return false;
    }
    for (const auto& entry : firstEntries) {
        GLOB_Object other;
        // Equal counts plus every first key found in the second make the key sets equal, so
        // unsorted lists suffice.
        if (!second.GetKnown(entry.first, &other) || !IsDeepEqualCore(entry.second, other, run)) {
            return false;
        }
    }
    return true;
}

bool GLOB_Impl::IsDeepEqualStream(const GLOB_Object& first, const GLOB_Object& second,
                                  DeepEqualRun& run) const {
    GLOB_StreamData firstData = first.StreamData();
    GLOB_StreamData secondData = second.StreamData();
    const GLOB_Object firstDict = first.StreamDict();
    const GLOB_Object secondDict = second.StreamDict();
    // Entries other than the storage keys must always match, whatever the bytes are.
    if (!IsDeepEqualStreamEntries(firstDict, secondDict, false, run)) {
        return false;
    }
    // Equal entries of how the bytes are stored and equal raw bytes are equal without decoding;
    // otherwise the decoded bytes decide, so the answer does not depend on how the bytes were
    // encoded. Those entries need not be equal, so their comparison runs on its own: what it takes
    // as equal is checked before it counts, and only then are its answers kept.
    if (firstData.Length() == secondData.Length()) {
        // The nested run reads the answers of its outer runs but records its own provisional
        // pairs, so those are dropped if the storage entries prove unequal; refutations still
        // reach the outermost run.
        DeepEqualRun storage(&run);
        if (IsDeepEqualStreamEntries(firstDict, secondDict, true, storage) &&
            IsDeepEqualPending(storage)) {
            // Only a fully confirmed storage comparison passes its answers on to the enclosing
            // run.
            run.m_answers.insert(storage.m_answers.begin(), storage.m_answers.end());
            // Equal storage entries, equal raw length and equal raw bytes settle the stream
            // without decoding.
            if (SameContents(firstData, secondData, GLOB_StreamReadRaw)) {
                return true;
            }
        }
    }
    // With both decoded lengths known, a mismatch settles the answer without reading; otherwise
    // the decoded bytes are compared in full.
    if (firstData.IsDecodedLengthKnown() && secondData.IsDecodedLengthKnown() &&
        firstData.DecodedLength() != secondData.DecodedLength()) {
        return false;
    }
    return SameContents(firstData, secondData, GLOB_StreamReadDecoded);
}

bool GLOB_Impl::DeepEqualRun::FindOrTakeAsEqual(const IdPair& key, bool* answer) {
    // Outer runs are searched from the nearest to the outermost; this run's own entry is then
    // found or made by emplace. The result is true with *answer set when the pair already had an
    // answer, and false after recording it as equal for now.
    for (const DeepEqualRun* run = m_outer; run != nullptr; run = run->m_outer) {
        const auto found = run->m_answers.find(key);
        if (found != run->m_answers.end()) {
            *answer = found->second;
            return true;
        }
    }
    const auto entry = m_answers.emplace(key, true);
    *answer = entry.first->second;
    return !entry.second;
}

void GLOB_Impl::DeepEqualRun::Refute(const IdPair& key) {
    // Writes false into this run and into the outermost one; when this run is the outermost, both
    // writes hit the same map. Runs in between keep their entries.
    DeepEqualRun* outermost = this;
    while (outermost->m_outer != nullptr) {
        outermost = outermost->m_outer;
    }
    m_answers[key] = false;
    outermost->m_answers[key] = false;
}

// Stream data: decoded lengths, clones and the messages of one stream's life.
#include "FILT_FilterBuffer.h"
#include "GLIB_CallbackBase.h"
#include "GLIB_Exception.h"
#include "GLIB_MessageDispatcher.h"
#include "GLIB_MessageTarget.h"
#include "GLOB_StreamMessages.h"
#include "GLOB_StreamTestSupport.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

namespace {

// Compresses at level 9 with zlib's compress2 into a buffer of compressBound size, then shrinks it
// to the size actually written.
Bytes Deflate(const Bytes& data) {
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    Bytes out(size);
    EXPECT_EQ(compress2(out.data(), &size, data.data(), static_cast<uLong>(data.size()), 9), Z_OK);
    out.resize(size);
    return out;
}

// With an empty filter array, the decoded length is unknown until a whole decoded read of the 3
// bytes records 3.
TEST(GLOB_StreamData, AnEmptyFilterArrayRecordsTheBytesReadAsDecodedLength) {
    GLOB_StreamData stream =
        WrittenStream(ArrayObject({}), GLOB_Object(), GLOB_StreamWriteAsIs, ToBytes("abc"));
    EXPECT_FALSE(stream.IsDecodedLengthKnown());
    EXPECT_EQ(ReadStream(stream, GLOB_StreamReadDecoded), ToBytes("abc"));
    EXPECT_EQ(stream.DecodedLength(), 3u);
}

// With no filter, the decoded length equals the stored length of 10, both before and after a read.
TEST(GLOB_StreamData, AnUnfilteredStreamKnowsItsDecodedLength) {
    GLOB_StreamData stream =
        WrittenStream(GLOB_Object(), GLOB_Object(), GLOB_StreamWriteAsIs, ToBytes("0123456789"));
    EXPECT_EQ(stream.Length(), 10u);
    EXPECT_EQ(stream.DecodedLength(), 10u);
    EXPECT_EQ(ReadStream(stream, GLOB_StreamReadDecoded), ToBytes("0123456789"));
    EXPECT_EQ(stream.DecodedLength(), 10u);
}

// Writing through the Flate encoder records the 5000 input bytes as the decoded length at once.
// Length is the stored, compressed size, which is smaller than the input.
TEST(GLOB_StreamData, AnEncodedWriteRecordsTheUnencodedLength) {
    const Bytes data = TextLike(5000);
    GLOB_StreamData stream =
        WrittenStream(NameObject("FlateDecode"), GLOB_Object(), GLOB_StreamWriteEncoded, data);
    EXPECT_TRUE(stream.IsDecodedLengthKnown());
    EXPECT_EQ(stream.DecodedLength(), 5000u);
    const Bytes raw = ReadStream(stream, GLOB_StreamReadRaw);
    EXPECT_EQ(stream.Length(), raw.size());
    EXPECT_LT(raw.size(), data.size());
    EXPECT_EQ(ReadStream(stream, GLOB_StreamReadDecoded), data);
}

// The bytes are deflated outside and stored as they are, so nothing knows the decoded length.
// DecodedLength raises 1151021 until a read has decoded everything.
TEST(GLOB_StreamData, AStoredFilteredStreamLearnsItsDecodedLengthFromAWholeDecodedRead) {
    const Bytes data = TextLike(50000);
    GLOB_StreamData stream = WrittenStream(NameObject("FlateDecode"), GLOB_Object(),
                                           GLOB_StreamWriteAsIs, Deflate(data));
    const CaughtError unknown = CatchError([&] { stream.DecodedLength(); });
    EXPECT_EQ(unknown.code, 1151021u);
    EXPECT_EQ(unknown.message, "Cannot retrieve decoded stream length for this stream.");

    ReadStream(stream, GLOB_StreamReadRaw);
    EXPECT_FALSE(stream.IsDecodedLengthKnown()) << "a raw read records nothing";

    // A single Read and then Close stops before the end of the 50000 bytes, so nothing is
    // recorded.
    GLOB_StreamReadState early = stream.Open(GLOB_StreamReadDecoded);
    stream.Read(early);
    stream.Close(early);
    EXPECT_FALSE(stream.IsDecodedLengthKnown()) << "a read closed early records nothing";

    // Only a decoded read carried to the end records the length 50000.
    EXPECT_EQ(ReadStream(stream, GLOB_StreamReadDecoded), data);
    EXPECT_EQ(stream.DecodedLength(), 50000u);
}

// Clone(false) shares a reusable stream, while Clone(true) makes a separate stream with the same
// raw bytes, decoded bytes and filter description.
TEST(GLOB_StreamData, CloneSharesAFileStreamUnlessForced) {
    const Bytes data = PseudoRandom(10000, 11);
    GLOB_StreamData stream =
        WrittenStream(NameObject("FlateDecode"), GLOB_Object(), GLOB_StreamWriteEncoded, data);
    ASSERT_TRUE(stream.IsReusable());
    GLOB_StreamData shared = stream.Clone(false);
    EXPECT_TRUE(shared.IsSameStream(stream));

    GLOB_StreamData copy = stream.Clone(true);
    EXPECT_FALSE(copy.IsSameStream(stream));
    EXPECT_EQ(ReadStream(copy, GLOB_StreamReadRaw), ReadStream(stream, GLOB_StreamReadRaw));
    EXPECT_EQ(ReadStream(copy, GLOB_StreamReadDecoded), data);
    GLOB_Object filter;
    GLOB_Object parms;
    copy.FilterDesc(&filter, &parms);
    EXPECT_EQ(filter.AsName(), GLOB_Name("FlateDecode"));

    GLOB_StreamData small =
        WrittenStream(GLOB_Object(), GLOB_Object(), GLOB_StreamWriteAsIs, ToBytes("abc"));
    // A 3-byte stream in memory is copied even by Clone(false).
    GLOB_StreamData smallCopy = small.Clone(false);
    EXPECT_FALSE(smallCopy.IsSameStream(small)) << "memory streams are always copied";
    EXPECT_EQ(ReadStream(smallCopy, GLOB_StreamReadRaw), ToBytes("abc"));
}

// A stream of a document: its openings are told to the document's dispatcher too.
class DocumentStream : public GLOB_StreamData {
public:
    // Copies the stream and sets a document dispatcher, so each opening is also told to that
    // dispatcher.
    DocumentStream(const GLOB_StreamData& stream, const GLIB_MessageDispatcher& document)
        : GLOB_StreamData(stream) {
        SetDocumentDispatcher(document);
    }
};

// The global dispatcher hears of the stream when it is constructed, before the stream's own
// recorder is registered. Each 3000-byte write is logged, and an opening reaches the stream, then
// the global, then the document dispatcher.
TEST(GLOB_StreamData, AnnouncesEachStepOfItsLifeOnItsDispatchers) {
    std::vector<std::string> log;
    GLIB_MessageTarget target;
    GLIB_MessageDispatcher document;
    document.Register(new Recorder("document", &target, &log));
    GLOB_StreamData::sm_globalDispatcher.Register(new Recorder("global", &target, &log));

    GLOB_StreamData stream(GLOB_Object(), GLOB_Object(), GLOB_StreamWriteAsIs);
    stream.Register(new Recorder("stream", &target, &log));
    for (size_t size : {3000, 3000}) {
        FILT_FilterBuffer buffer(static_cast<unsigned int>(size));
        Put(buffer, Bytes(size, 'x'));
        stream.Write(buffer);
    }
    stream.FinishWriting();
    DocumentStream held(stream, document);
    GLOB_StreamReadState state = held.Open(GLOB_StreamReadRaw);
    EXPECT_EQ(ReadToEnd(held, state).size(), 6000u);
    held.Close(state);
    // The global dispatcher is static, and its recorder writes to this test's local log, so it
    // must be unregistered before the log goes away.
    GLOB_StreamData::sm_globalDispatcher.Unregister(&target);

    const std::vector<std::string> expected = {
        "global: GLOB_NewStreamMessage",       "stream: GLOB_StreamWrite 3000",
        "stream: GLOB_StreamWrite 3000",       "stream: GLOB_StreamFinishWritingMessage",
        "stream: GLOB_DocStreamOpenMessage",   "global: GLOB_DocStreamOpenMessage",
        "document: GLOB_DocStreamOpenMessage", "stream: GLOB_StreamRead 0",
        "stream: GLOB_StreamRead 6000",        "stream: GLOB_StreamClose",
    };
    EXPECT_EQ(log, expected);
}

// "zz>" fails to decode as ASCIIHex: the failing Read logs nothing, and the Close that also fails
// still logs GLOB_StreamClose. The raw read afterwards logs a full open, two reads and a close.
TEST(GLOB_StreamData, AFailingStepAnnouncesOnlyWhatItBroadcastsFirst) {
    std::vector<std::string> log;
    GLIB_MessageTarget target;
    GLOB_StreamData stream(NameObject("ASCIIHexDecode"), GLOB_Object(), GLOB_StreamWriteAsIs);
    stream.Register(new Recorder("stream", &target, &log));
    FILT_FilterBuffer buffer(3);
    Put(buffer, "zz>");
    stream.Write(buffer);
    stream.FinishWriting();
    GLOB_StreamReadState state = stream.Open(GLOB_StreamReadDecoded);
    EXPECT_NE(CatchError([&] { stream.Read(state); }).code, 0u);
    EXPECT_NE(CatchError([&] { stream.Close(state); }).code, 0u);
    EXPECT_EQ(ReadStream(stream, GLOB_StreamReadRaw), ToBytes("zz>"));
    const std::vector<std::string> expected = {
        "stream: GLOB_StreamWrite 3",        "stream: GLOB_StreamFinishWritingMessage",
        "stream: GLOB_DocStreamOpenMessage", "stream: GLOB_StreamClose",
        "stream: GLOB_DocStreamOpenMessage", "stream: GLOB_StreamRead 0",
        "stream: GLOB_StreamRead 3",         "stream: GLOB_StreamClose",
    };
    EXPECT_EQ(log, expected);
}

// A Close that is refused (a read already closed, or opened on another stream) announces no close.
TEST(GLOB_StreamData, ARefusedCloseAnnouncesNothing) {
    std::vector<std::string> log;
    GLIB_MessageTarget target;
    GLOB_StreamData stream =
        WrittenStream(GLOB_Object(), GLOB_Object(), GLOB_StreamWriteAsIs, ToBytes("abc"));
    GLOB_StreamData other = stream.Clone(true);
    stream.Register(new Recorder("stream", &target, &log));
    other.Register(new Recorder("other", &target, &log));
    GLOB_StreamReadState state = stream.Open(GLOB_StreamReadRaw);
    EXPECT_NE(CatchError([&] { other.Close(state); }).code, 0u);
    stream.Close(state);
    EXPECT_NE(CatchError([&] { stream.Close(state); }).code, 0u);
    const std::vector<std::string> expected = {"stream: GLOB_DocStreamOpenMessage",
                                               "stream: GLOB_StreamClose"};
    EXPECT_EQ(log, expected);
}

} // namespace

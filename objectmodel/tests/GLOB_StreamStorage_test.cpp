// Stream storage: the memory/temporary-file boundary, file reads, seeks and the stream's life.
#include "FILT_FilterBuffer.h"
#include "GFIL_FileHandle.h"
#include "GFIL_FileSystem.h"
#include "GFIL_Utils.h"
#include "GLIB_Exception.h"
#include "GLOB_StreamTestSupport.h"
#include "iGLOB_StreamData_Buffer.h"
#include "iGLOB_StreamData_FileHandle.h"
#include "iGLOB_StreamLimits.h"
#include "iGLOB_StreamReadStateCore.h"

#include <gtest/gtest.h>

#if GEOMETRY_FLAVOUR_MAC
#include "Carbon.h"
#include "StandInFaults.h"
#endif

#include <cstring>
#include <memory>
#include <vector>

namespace {

struct BoundaryCase {
    const char* name;
    // Sizes of the successive writes.
    std::vector<size_t> writes;
    // Expected total length, the sum of writes.
    size_t length;
    bool inFile; // a file storage is reusable, a memory one is not
};

// The boundary sits at 4096 bytes in total, whatever the split. 4095+1 stays in memory, while
// 4096+1 and 100 writes of 100 (10000) move to a file.
TEST(GLOB_StreamStorage, KeepsUpTo4096BytesInMemoryAndMovesLongerStreamsToAFile) {
    const BoundaryCase cases[] = {
        {"nothing", {}, 0, true}, // an empty buffer storage owns its (no) bytes
        {"ten bytes", {10}, 10, false},
        {"4096 in one write", {4096}, 4096, false},
        {"4095 then 1", {4095, 1}, 4096, false},
        {"4097 in one write", {4097}, 4097, true},
        {"4096 then 1", {4096, 1}, 4097, true},
        {"many small writes", std::vector<size_t>(100, 100), 10000, true},
    };
    for (const BoundaryCase& c : cases) {
        SCOPED_TRACE(c.name);
        GLOB_StreamData stream(GLOB_Object(), GLOB_Object(), GLOB_StreamWriteAsIs);
        Bytes written;
        for (size_t size : c.writes) {
            // The seed follows the bytes written so far, so each piece differs.
            const Bytes piece = PseudoRandom(size, static_cast<unsigned int>(written.size() + 1));
            // The buffer holds exactly the piece, and the check below shows that Write takes all
            // of it.
            FILT_FilterBuffer buffer(static_cast<unsigned int>(size));
            Put(buffer, piece);
            stream.Write(buffer);
            EXPECT_EQ(buffer.DataAvailable(), 0u);
            written.insert(written.end(), piece.begin(), piece.end());
        }
        stream.FinishWriting();
        EXPECT_EQ(stream.Length(), c.length);
        EXPECT_EQ(stream.IsReusable(), c.inFile);
        // Without a filter, the decoded length equals the stored length.
        EXPECT_EQ(stream.DecodedLength(), c.length);
        EXPECT_EQ(ReadStream(stream, GLOB_StreamReadRaw), written);
        EXPECT_EQ(ReadStream(stream, GLOB_StreamReadDecoded), written);
    }
}

TEST(GLOB_StreamStorage, StreamUseOutsideItsLifeIsRefused) {
    GLOB_StreamData stream(GLOB_Object(), GLOB_Object(), GLOB_StreamWriteAsIs);
    // Before FinishWriting, Length, Open and IsReusable all refuse with the stream-state error.
    EXPECT_EQ(CatchError([&] { stream.Length(); }).code, GLOB_ErrStreamState);
    EXPECT_EQ(CatchError([&] { stream.Open(GLOB_StreamReadRaw); }).code, GLOB_ErrStreamState);
    EXPECT_EQ(CatchError([&] { stream.IsReusable(); }).code, GLOB_ErrStreamState);
    stream.FinishWriting();
    FILT_FilterBuffer buffer(4);
    Put(buffer, "abcd");
    const CaughtError late = CatchError([&] { stream.Write(buffer); });
    EXPECT_EQ(late.code, GLOB_ErrStreamState);
    EXPECT_EQ(late.message, "The stream is finished; it cannot be written any more.");
    // The refused Write leaves the four bytes in the buffer, unconsumed.
    EXPECT_EQ(buffer.DataAvailable(), 4u);
    EXPECT_EQ(CatchError([&] { stream.FinishWriting(); }).code, GLOB_ErrStreamState);
    // A finished empty stream still answers Length, with 0.
    EXPECT_EQ(stream.Length(), 0u);
}

TEST(GLOB_StreamStorage, AFailedWriteLeavesTheStreamDead) {
    // The CCITT encoder refuses a stream without rows when it first runs.
    GLOB_StreamData stream(NameObject("CCITTFaxDecode"), DictObject({{"K", IntObject(-1)}}),
                           GLOB_StreamWriteEncoded);
    // 216 zero bytes, fed to an encoder whose parameters give K but no Rows.
    FILT_FilterBuffer buffer(216);
    Put(buffer, Bytes(216, 0));
    // Any non-zero code passes; only the state afterwards is pinned.
    EXPECT_NE(CatchError([&] { stream.Write(buffer); }).code, 0u);
    buffer.Empty();
    Put(buffer, Bytes(8, 0));
    // Fresh data does not revive the stream. Every later Write, FinishWriting and Open gets the
    // state error.
    const CaughtError again = CatchError([&] { stream.Write(buffer); });
    EXPECT_EQ(again.code, GLOB_ErrStreamState);
    EXPECT_EQ(again.message, "The stream failed while it was written and cannot be used.");
    EXPECT_EQ(CatchError([&] { stream.FinishWriting(); }).code, GLOB_ErrStreamState);
    EXPECT_EQ(CatchError([&] { stream.Open(GLOB_StreamReadRaw); }).code, GLOB_ErrStreamState);
}

TEST(GLOB_StreamStorage, CountsThatWouldPass4GiBAreRefusedNotWrapped) {
    // UINT32_MAX − 1 + 1 fits and is returned. Adding 2 would wrap to 0, so it throws
    // GLOB_ErrStreamTooLong instead.
    EXPECT_EQ(iGLOB_AddStreamCount(UINT32_MAX - 1, 1, __FILE__, __LINE__), UINT32_MAX);
    try {
        iGLOB_AddStreamCount(UINT32_MAX - 1, 2, __FILE__, __LINE__);
        FAIL() << "no exception";
    } catch (const GLIB_Exception& exception) {
        EXPECT_EQ(exception.code(), GLOB_ErrStreamTooLong);
    }
}

// A temporary file holding the bytes, and a file storage over it for a given length.
struct FileStorage {
    // The file may hold fewer bytes than length, and the storage covers bytes from offset 0 up to
    // length.
    explicit FileStorage(const Bytes& bytes, uint32_t length)
        : file(GFIL_CreateTempFile(GFIL_OpenRead | GFIL_OpenWrite)) {
        uint32_t written = static_cast<uint32_t>(bytes.size());
        file.Write(bytes.data(), written);
        // The handle is closed after writing. The tests below show the storage opening it for a
        // read and closing it after the last read.
        file->Close();
        storage = std::make_unique<iGLOB_StreamData_FileHandle>(file, 0, length);
    }
    // Kept so tests can remove the file or check whether it is open.
    GFIL_FileHandle file;
    std::unique_ptr<iGLOB_StreamData_FileHandle> storage;
};

Bytes ReadStorage(iGLOB_StreamData_Impl& storage, iGLOB_StreamReadStateCore* state) {
    Bytes bytes;
    // The cap of 1000 reads turns a read that never reaches end of data into a failure instead of
    // a hang.
    for (int reads = 0; reads < 1000; ++reads) {
        storage.Read(state);
        FILT_FilterBuffer& buffer = state->DecodedDataBufferRef();
        EXPECT_NE(buffer.m_start, nullptr);
        bytes.insert(bytes.end(), buffer.GetPtr(), buffer.GetPtr() + buffer.DataAvailable());
        // Consuming everything lets the next Read refill the buffer.
        buffer.Consume(buffer.DataAvailable());
        if (buffer.IsEOD()) {
            return bytes;
        }
    }
    ADD_FAILURE() << "the read does not end";
    return bytes;
}

TEST(GLOB_StreamStorage, AFileShorterThanTheStreamEndsAtItsLastByte) {
    const Bytes bytes = PseudoRandom(70000, 7);
    // The storage claims 200000 bytes, while the file has 70000.
    FileStorage stored(bytes, 200000);
    std::unique_ptr<iGLOB_StreamReadStateCore> state(
        stored.storage->Open(GLOB_StreamReadRaw, GLOB_Object(), GLOB_Object()));
    EXPECT_EQ(ReadStorage(*stored.storage, state.get()), bytes);
    // Asked again at the end, the storage lends an empty buffer with memory and end of data.
    stored.storage->Read(state.get());
    EXPECT_TRUE(state->EncodedBuffer().IsAtEnd());
    EXPECT_NE(state->EncodedBuffer().m_start, nullptr);
    stored.storage->Close(state.get());
    // Close brings the open count back to zero.
    EXPECT_EQ(stored.storage->OpenCount(), 0);
}

TEST(GLOB_StreamStorage, SeekRawStaysWithinTheStoredBytes) {
    const Bytes bytes = PseudoRandom(100000, 3);
    FileStorage stored(bytes, 100000);
    std::unique_ptr<iGLOB_StreamReadStateCore> state(
        stored.storage->Open(GLOB_StreamReadRaw, GLOB_Object(), GLOB_Object()));
    // 99990 of 100000 leaves the last 10 bytes.
    stored.storage->SeekRaw(state.get(), 99990);
    EXPECT_EQ(ReadStorage(*stored.storage, state.get()), Bytes(bytes.end() - 10, bytes.end()));
    // A seek past the end gives an empty read rather than an error.
    stored.storage->SeekRaw(state.get(), 500000);
    EXPECT_TRUE(ReadStorage(*stored.storage, state.get()).empty());
    // Seeking back is allowed and reads from byte 5 to the end.
    stored.storage->SeekRaw(state.get(), 5);
    EXPECT_EQ(ReadStorage(*stored.storage, state.get()), Bytes(bytes.begin() + 5, bytes.end()));
    stored.storage->Close(state.get());

    GLOB_StreamData small =
        WrittenStream(GLOB_Object(), GLOB_Object(), GLOB_StreamWriteAsIs, ToBytes("0123456789"));
    GLOB_StreamReadState read = small.Open(GLOB_StreamReadRaw);
    FILT_FilterBuffer& first = small.Read(read);
    // Seeking past the 10 bytes of a memory buffer leaves it at its end.
    first.SeekG(20);
    EXPECT_TRUE(first.IsAtEnd());
    small.Close(read);
}

TEST(GLOB_StreamStorage, AMissingStreamFileFailsWith1151012AndStaysClosed) {
    FileStorage stored(ToBytes("abc"), 3);
    // The file is removed before any Open, so the storage's own open of it fails.
    stored.file->RemoveFile();
    const CaughtError error = CatchError(
        [&] { delete stored.storage->Open(GLOB_StreamReadRaw, GLOB_Object(), GLOB_Object()); });
    EXPECT_EQ(error.code, 1151012u);
    // rfind with position 0 checks that the message starts with this text.
    EXPECT_EQ(error.message.rfind("failed to open stream file \"", 0), 0u) << error.message;
    EXPECT_NE(error.message.find("\"; exception: "), std::string::npos) << error.message;
    // The failed Open is not counted as an open read.
    EXPECT_EQ(stored.storage->OpenCount(), 0);
}

TEST(GLOB_StreamStorage, SizesTheDecodedBufferFromTheRawOne) {
    const struct {
        size_t size;
        unsigned int decodedCapacity;
    } cases[] = {{1000, 4096}, {100000, 131072}};
    for (const auto& c : cases) {
        auto* hex = new unsigned char[c.size];
        // '7' is a hex digit, so ASCIIHexDecode accepts every byte.
        std::memset(hex, '7', c.size);
        // Built as Owned with the new[] array, and the test never deletes hex itself.
        iGLOB_StreamData_Buffer storage(hex, static_cast<uint32_t>(c.size),
                                        iGLOB_StreamData_Buffer::Owned);
        std::unique_ptr<iGLOB_StreamReadStateCore> state(
            storage.Open(GLOB_StreamReadDecoded, NameObject("ASCIIHexDecode"), GLOB_Object()));
        // The capacity is read after the first Read has produced decoded data.
        storage.Read(state.get());
        EXPECT_EQ(state->DecodedDataBufferRef().Capacity(), c.decodedCapacity) << c.size;
        storage.Close(state.get());
    }
}

// A read is served only by the stream that opened it, and only while it is open.
TEST(GLOB_StreamStorage, AReadOfAnotherStreamOrAClosedReadIsRefused) {
    const Bytes small = ToBytes("0123456789");
    // 5000 bytes, above 4096, so this stream lies in a file, as the assertion below checks.
    const Bytes large = PseudoRandom(5000, 11);
    GLOB_StreamData memory =
        WrittenStream(GLOB_Object(), GLOB_Object(), GLOB_StreamWriteAsIs, small);
    // A second memory stream of identical content, so a refusal cannot depend on the kind of
    // storage or on the bytes.
    GLOB_StreamData otherMemory =
        WrittenStream(GLOB_Object(), GLOB_Object(), GLOB_StreamWriteAsIs, small);
    GLOB_StreamData file = WrittenStream(GLOB_Object(), GLOB_Object(), GLOB_StreamWriteAsIs, large);
    ASSERT_TRUE(file.IsReusable()) << "the large stream lies in a file";

    enum Use { Read, Close };
    struct Case {
        const char* name;
        GLOB_StreamData* opener;
        GLOB_StreamData* user;
        bool closedFirst;
        Use use;
        const char* message;
    };
    const char* foreign = "The stream read belongs to another stream.";
    const char* closed = "The stream read is closed.";
    const Case cases[] = {
        {"memory read on a file stream", &memory, &file, false, Read, foreign},
        {"file read on a memory stream", &file, &memory, false, Read, foreign},
        {"memory read on another memory stream", &memory, &otherMemory, false, Read, foreign},
        {"memory read closed by a file stream", &memory, &file, false, Close, foreign},
        {"read after Close, memory", &memory, &memory, true, Read, closed},
        {"read after Close, file", &file, &file, true, Read, closed},
        {"second Close, memory", &memory, &memory, true, Close, closed},
        {"second Close, file", &file, &file, true, Close, closed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case opens a fresh raw read on opener, then misuses it through user.
        GLOB_StreamReadState state = c.opener->Open(GLOB_StreamReadRaw);
        if (c.closedFirst) {
            c.opener->Close(state);
        }
        const CaughtError error = CatchError([&] {
            if (c.use == Read) {
                c.user->Read(state);
            } else {
                c.user->Close(state);
            }
        });
        EXPECT_EQ(error.code, GLOB_ErrStreamState);
        EXPECT_EQ(error.message, c.message);
        // When the read was not closed first, it must still read whole through its own stream and
        // then close normally.
        if (!c.closedFirst) {
            EXPECT_EQ(ReadToEnd(*c.opener, state).size(), c.opener->Length())
                << "the refusal leaves the read to its stream";
            c.opener->Close(state);
        }
        // Every stream still reads whole afterwards: no open count went below zero.
        EXPECT_EQ(ReadStream(memory, GLOB_StreamReadRaw), small);
        EXPECT_EQ(ReadStream(file, GLOB_StreamReadDecoded), large);
    }
}

TEST(GLOB_StreamStorage, AFileStorageCountsEachReadOnceWhateverTheCloses) {
    // Two reads are opened on one file storage.
    FileStorage stored(PseudoRandom(100, 5), 100);
    std::unique_ptr<iGLOB_StreamReadStateCore> first(
        stored.storage->Open(GLOB_StreamReadRaw, GLOB_Object(), GLOB_Object()));
    std::unique_ptr<iGLOB_StreamReadStateCore> second(
        stored.storage->Open(GLOB_StreamReadRaw, GLOB_Object(), GLOB_Object()));
    stored.storage->Close(first.get());
    // Closing the same read twice is refused and does not lower the count again.
    EXPECT_EQ(CatchError([&] { stored.storage->Close(first.get()); }).code, GLOB_ErrStreamState);
    EXPECT_EQ(stored.storage->OpenCount(), 1);
    // With one read still open, the file stays open.
    EXPECT_TRUE(stored.file->IsOpen()) << "the second read still needs the file";
    EXPECT_EQ(ReadStorage(*stored.storage, second.get()).size(), 100u);
    stored.storage->Close(second.get());
    EXPECT_EQ(stored.storage->OpenCount(), 0);
    // Closing the last read closes the file.
    EXPECT_FALSE(stored.file->IsOpen());
}

// Each large stream has its own temporary file; making many at once waits for no clock.
TEST(GLOB_StreamStorage, ManyLargeStreamsLiveAtOnceEachInItsOwnFile) {
#if GEOMETRY_FLAVOUR_MAC
    // The tick count is held at 500. It must still read 500 after all 30 streams are written.
    standin::MacSetManualTicks(true, 500);
#endif
    std::vector<GLOB_StreamData> streams;
    std::vector<Bytes> contents;
    for (unsigned int i = 0; i < 30; ++i) {
        // Each 5000-byte stream exceeds 4096, so each goes to a file. The seeds i + 1 give
        // different contents.
        contents.push_back(PseudoRandom(5000, i + 1));
        streams.push_back(
            WrittenStream(GLOB_Object(), GLOB_Object(), GLOB_StreamWriteAsIs, contents.back()));
    }
#if GEOMETRY_FLAVOUR_MAC
    EXPECT_EQ(TickCount(), 500u);
    standin::MacSetManualTicks(false);
#endif
    for (size_t i = 0; i < streams.size(); ++i) {
        EXPECT_TRUE(streams[i].IsReusable()) << i;
        EXPECT_EQ(ReadStream(streams[i], GLOB_StreamReadRaw), contents[i]) << i;
    }
}

#if GEOMETRY_FLAVOUR_MAC
// The temporary file goes when its last handle does: neither the end of writing nor the reads ask
// for a flush to disk (an armed flush failure stays unused).
TEST(GLOB_StreamStorage, ALargeStreamIsNeverFlushedToDisk) {
    const Bytes data = PseudoRandom(5000, 3);
    // Arms a failure for the next flush call.
    standin::FailNextCall("PBFlushFileSync", -36);
    {
        GLOB_StreamData stream =
            WrittenStream(GLOB_Object(), GLOB_Object(), GLOB_StreamWriteAsIs, data);
        EXPECT_TRUE(stream.IsReusable()) << "the stream lies in a file";
        EXPECT_EQ(ReadStream(stream, GLOB_StreamReadRaw), data);
    }
    // The failure is still armed, so no flush was called while the stream was written or read.
    EXPECT_TRUE(standin::AnyFaultArmed());
    // The fault is cleared so it cannot reach later tests.
    standin::ClearFaults();
}
#endif

} // namespace

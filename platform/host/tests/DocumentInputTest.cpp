#include "DocumentInput.h"

#include "HostErrors.h"
#include "SamplePdf.h"
#include "StandinHost.h"
#include "TemporaryFolder.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>

using namespace standin;

namespace {

std::string AllOf(InputSource& input) {
    std::string bytes;
    char chunk[7]; // smaller than the fixtures, so that reading takes several calls
    input.seek(0, SEEK_SET);
    for (size_t got; (got = input.read(chunk, sizeof chunk)) > 0;) {
        bytes.append(chunk, got);
    }
    return bytes;
}

// Writes a one-page document whose content stream is larger than a file stream's buffer, so that
// a reader of the file must go back to it; gives back the content.
std::string WriteOnePageDocument(const std::string& path) {
    std::string content;
    while (content.size() < 65536) {
        content += "0 0 m 100 100 l S\n";
    }
    LiteralPdf{{"<< /Type /Catalog /Pages 2 0 R >>",
                "<< /Type /Pages /Kids [3 0 R] /Count 1 /MediaBox [0 0 612 792] >>",
                "<< /Type /Page /Parent 2 0 R /Contents 4 0 R >>",
                "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content +
                    "\nendstream"}}
        .Write(path);
    return content;
}

// A file up to the size is read at once: rewriting it later changes nothing. A larger one is
// read as it is needed.
TEST(DocumentInput, ReadsTheFilesBytesWholeUpToTheSize) {
    TemporaryFolder folder;
    const char bytes[] = "%PDF-1.4\n\0\xFF\r\n trailing";
    const std::string binary(bytes, sizeof bytes - 1);
    // Beyond the file stream's buffer, so that reading it again reaches the file.
    std::string large;
    while (large.size() < 65536) {
        large += binary;
    }
    struct Row {
        std::string contents;
        size_t largestWholeRead;
        bool whole;
    };
    const Row rows[] = {
        {"", 0, true},
        {binary, binary.size(), true},
        {large, large.size(), true},
        {large, large.size() - 1, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.largestWholeRead);
        const std::string path = folder.File("file.pdf");
        std::ofstream(path, std::ios::binary | std::ios::trunc) << row.contents;
        const DocumentInput opened = DocumentInput::Open(path, row.largestWholeRead);
        InputSource* input = opened.Source().get();
        EXPECT_EQ(opened.ReadWhole(), row.whole);
        EXPECT_EQ(input->getName(), path);
        EXPECT_EQ(AllOf(*input), row.contents);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << "rewritten";
        EXPECT_EQ(AllOf(*input), row.whole ? row.contents : "rewritten");
    }
}

TEST(DocumentInput, AFileThatCannotBeReadIsRefusedWithTheReason) {
    TemporaryFolder folder;
    const std::string locked = folder.File("locked.pdf");
    std::ofstream(locked) << "%PDF-1.4";
    ASSERT_EQ(chmod(locked.c_str(), 0), 0);
    struct Row {
        std::string path;
        const char* reason;
    };
    const Row rows[] = {
        {folder.File("none.pdf"), std::strerror(ENOENT)},
        {folder.Path(), "not a regular file"},
        // Sized 0 by the system, yet it has bytes.
        {"/proc/self/status", "the file changed size while it was read"},
        // The superuser reads it anyway.
        {locked, geteuid() == 0 ? nullptr : std::strerror(EACCES)},
    };
    for (const Row& row : rows) {
        if (!row.reason) {
            continue;
        }
        SCOPED_TRACE(row.path);
        try {
            DocumentInput::Open(row.path);
            ADD_FAILURE() << "read";
        } catch (const HostError& e) {
            EXPECT_EQ(e.Error(), kHostErrorCannotOpenFile);
            EXPECT_EQ(std::string(e.what()), "cannot read " + row.path + ": " + row.reason);
        }
    }
}

// The open document keeps what it read: its file rewritten in place, it still saves its content
// stream, which it had not read before.
TEST(DocumentInput, AnOpenDocumentOutlivesItsFile) {
    TemporaryFolder folder;
    const std::string path = folder.File("doc.pdf");
    const std::string content = WriteOnePageDocument(path);
    Host host;
    HostDocument& document = host.Documents().Open(path, false);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << "not a PDF any more";

    const std::string saved = folder.File("saved.pdf");
    document.Save(saved);
    QPDF check;
    check.processFile(saved.c_str());
    ASSERT_EQ(check.getAllPages().size(), 1u);
    QPDFObjectHandle page = check.getAllPages()[0];
    const std::shared_ptr<Buffer> data =
        page.getKey("/Contents").getStreamData(qpdf_dl_generalized);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data->getBuffer()), data->getSize()),
              content);
    EXPECT_TRUE(check.getWarnings().empty());
}

} // namespace

namespace {

bool SameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// Writes over the file's last bytes in place and puts its modification time back, as `touch -r`
// does; again until the status-change time moves, which a coarse clock may delay.
void RewriteKeepingModificationTime(const std::string& path) {
    struct stat before {};
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    std::fstream(path, std::ios::in | std::ios::out | std::ios::binary).seekp(-20, std::ios::end)
        << "%%EOF\n";
    const timespec times[2] = {before.st_atim, before.st_mtim};
    struct stat after {};
    do {
        ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
        ASSERT_EQ(stat(path.c_str(), &after), 0);
    } while (SameTime(after.st_ctim, before.st_ctim));
    ASSERT_TRUE(SameTime(after.st_mtim, before.st_mtim));
    ASSERT_EQ(after.st_size, before.st_size);
}

// A document read as needed reads its file until it is saved: once the file changed in place,
// the save is refused, again on a retry, and writes nothing. A file replaced by another under
// its name does not change what the document reads.
TEST(DocumentInput, ADocumentReadAsNeededRefusesToSaveOnceItsFileChangedInPlace) {
    struct Row {
        const char* change;
        std::function<void(const std::string&)> make;
        const char* refusal; // null when the save goes ahead
    };
    const Row rows[] = {
        {"none", [](const std::string&) {}, nullptr},
        {"replaced",
         [](const std::string& path) {
             std::ofstream(path + ".new") << "not a PDF";
             ASSERT_EQ(std::rename((path + ".new").c_str(), path.c_str()), 0);
         },
         nullptr},
        {"truncated", [](const std::string& path) { ASSERT_EQ(truncate(path.c_str(), 100), 0); },
         "it was 65"},
        {"written in place with the same size",
         [](const std::string& path) {
             std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
             file.seekp(-20, std::ios::end);
             file << "%%EOF\n";
             file.close();
             const timespec later[2] = {{0, UTIME_OMIT}, {4102444800, 0}};
             ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), later, 0), 0);
         },
         "it was written to"},
        {"written in place with the same size, its modification time put back",
         RewriteKeepingModificationTime, "its status-change time moved"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.change);
        TemporaryFolder folder;
        const std::string path = folder.File("doc.pdf");
        const std::string content = WriteOnePageDocument(path);
        Host host;
        host.Documents().SetLargestWholeRead(1024);
        HostDocument& document = host.Documents().Open(path, true);
        row.make(path);

        const std::string saved = folder.File("saved.pdf");
        for (int attempt = 0; attempt < (row.refusal ? 2 : 1); ++attempt) {
            try {
                document.Save(saved);
                EXPECT_EQ(row.refusal, nullptr) << "saved on attempt " << attempt;
            } catch (const HostError& e) {
                ASSERT_NE(row.refusal, nullptr) << e.what();
                EXPECT_EQ(e.Error(), kHostErrorDamagedFile);
                EXPECT_THAT(e.what(), testing::HasSubstr("the document's file changed since it "
                                                         "was opened (" +
                                                         std::string(row.refusal)));
            }
        }
        if (row.refusal) {
            EXPECT_FALSE(std::ifstream(saved).good());
            continue;
        }
        QPDF check;
        check.processFile(saved.c_str());
        QPDFObjectHandle page = check.getAllPages().at(0);
        const std::shared_ptr<Buffer> data =
            page.getKey("/Contents").getStreamData(qpdf_dl_generalized);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(data->getBuffer()), data->getSize()),
                  content);
    }
}

} // namespace

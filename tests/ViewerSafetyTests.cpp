// The viewer command as a careful desktop viewer: saves that replace a file completely or not
// at all, damaged and protected files, documents without pages, host errors at unload, and paths
// and messages.
#include "SamplePdf.h"
#include "ViewerEndToEnd.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>

namespace {

using standin::RunExternalTool;
using standin::ShellQuoted;
using standin_test::kSample;
using standin_test::ViewerEndToEnd;
using standin_test::ViewerRun;
using ::testing::HasSubstr;
using ::testing::Not;

// Script lines shared by the save tests: press the trim tool button, type 300 into the width field
// and apply to every page. The saved file then differs from the sample, and the tests check the
// change by comparing a trim box's width with 300.
const char kApplyTrimToAll[] = "button TALV:QUIV_TrimToolButton\ntrim type width 300\n"
                               "trim apply all\n";

// The third argument of Viewer is a shell prefix run before the viewer, here a file size limit.
// The save must fail with exit 1 and the system's reason, and leave the old bytes untouched.
TEST_F(ViewerEndToEnd, ASaveThatFillsTheDiskFailsAndKeepsTheOldFile) {
    const std::string target = Copy("kept.pdf");
    const std::string before = Contents(target);
    // A file size limit of 2 kB: the first buffers fit, the rest of the file does not. The
    // viewer does not let the limit's signal end it.
    const ViewerRun run =
        Viewer(kApplyTrimToAll, "--open " + ShellQuoted(target) + " --save " + ShellQuoted(target),
               "ulimit -f 4; ");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_THAT(run.output, HasSubstr("\nviewer: --save: cannot save"));
    EXPECT_THAT(run.output, HasSubstr("File too large"));
    EXPECT_EQ(Contents(target), before);
    // Only the script file and the target may remain. Anything the failed save wrote beside the
    // target would show up here as a third entry.
    EXPECT_EQ(FolderEntries(m_folder.Path()), (std::set<std::string>{"job.script", "kept.pdf"}));
}

TEST_F(ViewerEndToEnd, ASaveOnAFullTmpfsFailsAndKeepsTheOldFile) {
    // A tmpfs of one page in a mount namespace of its own, where the machine allows one: the old
    // file fills it.
    const std::string disk = m_folder.File("disk");
    // The mount point is made in the test folder from outside, so the test can name it. The mount
    // itself exists only inside the unshared namespace.
    std::filesystem::create_directory(disk);
    std::ofstream(m_folder.File("job.script")) << kApplyTrimToAll;
    const std::string document = disk + "/doc.pdf";
    // One shell script runs inside the namespace. If the mount fails it exits 77 before "viewer
    // exit" is ever printed. After the viewer it prints the exit code, then "unchanged" only when
    // cmp finds the file equal to the sample, then every entry on the disk.
    const std::string inside =
        "mount -t tmpfs -o size=4k tmpfs " + ShellQuoted(disk) + " || exit 77; cp " +
        ShellQuoted(kSample) + " " + ShellQuoted(document) + "; " + ShellQuoted(VIEWER_PROGRAM) +
        " --open " + ShellQuoted(document) + " --save " + ShellQuoted(document) + " --script " +
        ShellQuoted(m_folder.File("job.script")) + " " + ShellQuoted(GEOMETRY_MODULE) +
        "; echo \"viewer exit $?\"; cmp " + ShellQuoted(kSample) + " " + ShellQuoted(document) +
        " && echo unchanged; ls -A " + ShellQuoted(disk);
    // Standard error is joined to the captured output so that the viewer's system reason can be
    // matched.
    const standin::ExternalToolResult run =
        RunChecked("unshare -m sh -c " + ShellQuoted(inside) + " 2>&1");
    // A machine that refuses the mount or the namespace never reaches the viewer. The test is
    // skipped rather than failed, and the output shows why.
    if (run.output.find("viewer exit") == std::string::npos) {
        GTEST_SKIP() << "no tmpfs can be mounted here: " << run.output;
    }
    EXPECT_THAT(run.output, HasSubstr("No space left on device"));
    // The order of the three lines carries the whole check: exit code 1, a byte-identical old
    // file, and doc.pdf as the only entry left on the full disk.
    EXPECT_THAT(run.output, HasSubstr("viewer exit 1\nunchanged\ndoc.pdf\n"));
}

TEST_F(ViewerEndToEnd, ASaveThroughALinkRewritesItsTargetWithItsPermissions) {
    const std::string target = Copy("real.pdf");
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    const std::string link = m_folder.File("link.pdf");
    // The link's target is relative, so it resolves to the real.pdf beside the link.
    std::filesystem::create_symlink("real.pdf", link);
    // Someone's file that a fixed temporary name would overwrite.
    std::ofstream(m_folder.File("real.pdf.saving")) << "someone's";
    const ViewerRun run =
        Viewer(kApplyTrimToAll, "--open " + ShellQuoted(kSample) + " --save " + ShellQuoted(link));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The save must write through the link, not replace the link with a regular file.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    struct stat written {};
    ASSERT_EQ(stat(target.c_str(), &written), 0);
    // Only the permission bits are compared; the mask 07777 drops the file type bits from st_mode.
    EXPECT_EQ(written.st_mode & 07777, 0640u);
    // The trim box's right edge minus its left edge is 300 after the apply. The tolerance of 0.01
    // allows for rounding in the saved numbers.
    EXPECT_NEAR(Boxes(target).at("3 TrimBox")[2] - Boxes(target).at("3 TrimBox")[0], 300, 0.01);
    // The file that already held the ".saving" name keeps its contents, so the save wrote its new
    // bytes under some other name.
    EXPECT_EQ(Contents(m_folder.File("real.pdf.saving")), "someone's");
    EXPECT_EQ(FolderEntries(m_folder.Path()),
              (std::set<std::string>{"job.script", "real.pdf", "link.pdf", "real.pdf.saving"}));
}

TEST_F(ViewerEndToEnd, ASaveKeepsTheFilesOwnerAndRefusesAFileMarkedReadOnly) {
    const std::string locked = Copy("locked.pdf");
    // Mode 0444 gives no one write permission, which the viewer reports, quoting the mode in
    // octal.
    ASSERT_EQ(chmod(locked.c_str(), 0444), 0);
    const ViewerRun refused =
        Viewer(kApplyTrimToAll, "--open " + ShellQuoted(locked) + " --save " + ShellQuoted(locked));
    EXPECT_EQ(refused.exitCode, 1);
    // The reason names the file once.
    EXPECT_THAT(refused.output, HasSubstr("--save: cannot save \"" + locked +
                                          "\": the file is marked read-only (mode 0444)\n"));
    // Being refused, the file still equals the sample byte for byte.
    EXPECT_EQ(Contents(locked), Contents(kSample));

    // Someone else's file in a folder shared with a group, saved by the superuser.
    const std::string shared = Copy("shared.pdf");
    // Only the superuser may give the file another owner. For any other user the file stays the
    // runner's own, and the checks below hold for it unchanged.
    if (geteuid() == 0) {
        ASSERT_EQ(chown(shared.c_str(), 4321, 8765), 0);
        ASSERT_EQ(chmod(shared.c_str(), 0664), 0);
    }
    struct stat before {};
    ASSERT_EQ(stat(shared.c_str(), &before), 0);
    const ViewerRun saved =
        Viewer(kApplyTrimToAll, "--open " + ShellQuoted(shared) + " --save " + ShellQuoted(shared));
    ASSERT_EQ(saved.exitCode, 0) << saved.output;
    struct stat after {};
    ASSERT_EQ(stat(shared.c_str(), &after), 0);
    // A new inode shows that the save replaced the file with a new one. Owner, group and
    // permission bits must still carry over from the old file.
    EXPECT_NE(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777);
    // No partial or leftover file from either save remains in the folder.
    EXPECT_EQ(FolderEntries(m_folder.Path()),
              (std::set<std::string>{"job.script", "locked.pdf", "shared.pdf"}));
}

TEST_F(ViewerEndToEnd, ASaverWhoCannotKeepTheOwnerLeavesTheFileAsItWas) {
    // Acting as another user needs both the superuser, to set up the file's owner, and setpriv, to
    // drop to user 65534.
    if (geteuid() != 0 || RunExternalTool("setpriv --version").exitCode != 0) {
        GTEST_SKIP() << "needs the superuser and setpriv to act as another user";
    }
    // A folder that anyone may write, a file of user 4321 that anyone may write; user nobody
    // saves it.
    const std::string folder = m_folder.File("shared");
    std::filesystem::create_directory(folder);
    // The test folder is opened to others so that user 65534 can reach the shared folder inside
    // it. Mode 0777 on that folder lets user 65534 create a new file there.
    ASSERT_EQ(chmod(m_folder.Path().c_str(), 0755), 0);
    ASSERT_EQ(chmod(folder.c_str(), 0777), 0);
    const std::string target = folder + "/doc.pdf";
    std::filesystem::copy_file(kSample, target);
    // The file belongs to 4321:4321 but is writable by anyone. User 65534 could therefore write
    // it, yet cannot hand a new file to that owner.
    ASSERT_EQ(chown(target.c_str(), 4321, 4321), 0);
    ASSERT_EQ(chmod(target.c_str(), 0666), 0);
    const ViewerRun run =
        Viewer(kApplyTrimToAll, "--open " + ShellQuoted(target) + " --save " + ShellQuoted(target),
               "setpriv --reuid=65534 --regid=65534 --clear-groups ");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_THAT(run.output, HasSubstr("the new file cannot keep its owner and group (4321:4321), "
                                      "so it is left as it was: Operation not permitted"));
    EXPECT_EQ(Contents(target), Contents(kSample));
    // The viewer must give up before the replacement: the folder holds only the original file.
    EXPECT_EQ(FolderEntries(folder), (std::set<std::string>{"doc.pdf"}));
}

TEST_F(ViewerEndToEnd, AFileWithTheLongestLegalNameCanBeSavedOver) {
    // 251 characters plus ".pdf" make a 255-byte name, the NAME_MAX of common Linux file systems.
    // No longer name fits in the folder beside it.
    const std::string target = Copy(std::string(251, 'n') + ".pdf");
    const ViewerRun run =
        Viewer(kApplyTrimToAll, "--open " + ShellQuoted(target) + " --save " + ShellQuoted(target));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NEAR(Boxes(target).at("3 TrimBox")[2] - Boxes(target).at("3 TrimBox")[0], 300, 0.01);
    // Two entries, the script and the target: the save left nothing beside the target.
    EXPECT_EQ(FolderEntries(m_folder.Path()).size(), 2u);
}

TEST_F(ViewerEndToEnd, PathsThatAreNotRegularFilesGetTheirOwnMessage) {
    const struct {
        std::string script;
        std::string message;
    } kCases[] = {
        {"open " + m_folder.Path() + "\n",
         "cannot open \"" + m_folder.Path() + "\": not a regular file\n"},
        {"open /dev/null\n", "cannot open \"/dev/null\": not a regular file\n"},
        // The message names the file once.
        {"open s\n", "cannot open \"s\": no such file\n"},
        {"open " + m_folder.File("missing.pdf") + "\n",
         "cannot open \"" + m_folder.File("missing.pdf") + "\": no such file\n"},
        {"open " + kSample + "\nsave " + m_folder.Path() + "\n",
         "cannot save \"" + m_folder.Path() + "\": not a regular file\n"},
    };
    // Each script runs with no command-line options, so the failure comes from the script's own
    // open or save line.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.script);
        const ViewerRun run = Viewer(c.script, "");
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_THAT(run.output, HasSubstr(c.message));
    }
    // A script that is not a regular file is refused with exit 2. Elsewhere in this file, 2 marks
    // a refused command line or script, against 1 for an action that failed.
    const standin::ExternalToolResult script = RunChecked(
        ShellQuoted(VIEWER_PROGRAM) + " --script /dev/null " + ShellQuoted(GEOMETRY_MODULE));
    EXPECT_EQ(script.exitCode, 2);
    EXPECT_THAT(script.output, HasSubstr("the script \"/dev/null\" is not a regular file"));
}

// A file that is no PDF file is called so, by --open and by the script; the reader's reason
// stays in parentheses. A damaged PDF file keeps the reader's reason alone. Each names the file
// once.
TEST_F(ViewerEndToEnd, AFileThatIsNoPdfFileIsCalledSo) {
    const std::string empty = m_folder.File("empty.pdf");
    // Constructing the stream creates the file with no bytes, for the empty case.
    std::ofstream{empty};
    const std::string text = m_folder.File("text.pdf");
    std::ofstream(text) << "Dear reader,\nthis is a letter.\n";
    const std::string png = m_folder.File("picture.pdf");
    // The literal holds NUL bytes, so its length of 16 is given explicitly; without it the string
    // would stop at the first NUL.
    std::ofstream(png, std::ios::binary) << std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    const std::string torn = m_folder.File("torn.pdf");
    // The file is cut to its first 9 bytes. Its case below expects the reader's reason alone,
    // without "not a PDF file".
    std::ofstream(torn, std::ios::binary) << Contents(kSample).substr(0, 9);
    const std::string locked = m_folder.File("locked.pdf");
    // The file gets a user password. The viewer opens it with none, so the reader's reason is
    // "invalid password".
    RunExternalTool("qpdf --encrypt user owner 256 -- " + ShellQuoted(kSample) + " " +
                    ShellQuoted(locked));
    const struct {
        std::string path;
        std::string reason;
    } kCases[] = {
        {empty, "not a PDF file: the file is empty"},
        {text, "not a PDF file: it has no \"%PDF-\" header (unable to find trailer dictionary "
               "while recovering damaged file)"},
        {png, "not a PDF file: it has no \"%PDF-\" header (unable to find trailer dictionary "
              "while recovering damaged file)"},
        {torn, "unable to find trailer dictionary while recovering damaged file"},
        {locked, "invalid password"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.path);
        const std::string quoted = "\"" + c.path + "\"";
        const ViewerRun option = Viewer("", "--open " + ShellQuoted(c.path));
        EXPECT_EQ(option.exitCode, 1);
        EXPECT_EQ(LastLine(option.output),
                  "viewer: --open: cannot open " + quoted + ": " + c.reason);
        const ViewerRun line = Viewer("open " + c.path + "\n", "");
        EXPECT_EQ(line.exitCode, 1);
        EXPECT_THAT(LastLine(line.output),
                    HasSubstr("job.script:1: cannot open " + quoted + ": " + c.reason));
        // The file is named once.
        const std::string last = LastLine(line.output);
        // find and rfind agree only when the path occurs once. The check above already requires it
        // in the line, so this proves it appears no more than once.
        EXPECT_EQ(last.find(c.path), last.rfind(c.path)) << last;
        // The torn case is picked out by its address in the array. Its output must not call it
        // "not a PDF file" anywhere.
        if (&c == &kCases[3]) {
            EXPECT_THAT(option.output, Not(HasSubstr("not a PDF file")));
        }
    }
}

TEST_F(ViewerEndToEnd, ARepairableFileOpensWithAWarning) {
    // The cross-reference offset points nowhere: libqpdf rebuilds the table.
    std::string bytes = Contents(kSample);
    // Everything from the last "startxref" to the end is dropped. A new trailer then points the
    // table at offset 12, which holds no cross-reference table.
    bytes.erase(bytes.rfind("startxref"));
    bytes += "startxref\n12\n%%EOF\n";
    const std::string damaged = m_folder.File("damaged.pdf");
    std::ofstream(damaged, std::ios::binary) << bytes;
    const std::string saved = m_folder.File("saved.pdf");
    const ViewerRun run =
        Viewer(kApplyTrimToAll, "--open " + ShellQuoted(damaged) + " --save " + ShellQuoted(saved));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_THAT(run.output,
                HasSubstr("viewer: warning: \"" + damaged + "\" is damaged; opened with"));
    // The file saved from the repaired document must pass qpdf's own structural check.
    EXPECT_EQ(RunExternalTool("qpdf --check " + ShellQuoted(saved)).exitCode, 0);
}

TEST_F(ViewerEndToEnd, AnUnreadablePageIsReportedWhenUsedAndNotOverwritten) {
    // Page 2's dictionary is replaced by bytes of the same length that are no object.
    std::string bytes = Contents(kSample);
    // The body starts after the 8 characters of "7 0 obj\n" and ends at the next "endobj". Keeping
    // the length unchanged keeps every later object at the offset the cross-reference table gives.
    const size_t body = bytes.find("7 0 obj\n") + 8;
    const size_t end = bytes.find("endobj", body);
    bytes.replace(body, end - body, std::string(end - body, '@'));
    const std::string damaged = m_folder.File("badpage.pdf");
    std::ofstream(damaged, std::ios::binary) << bytes;

    // The trim tool reads the page in view as soon as it is chosen.
    const ViewerRun chosen =
        Viewer("page 2\nbutton TALV:QUIV_TrimToolButton\n", "--open " + ShellQuoted(damaged));
    EXPECT_EQ(chosen.exitCode, 1);
    // The host error is shown both in hexadecimal and in decimal, followed by the host's text.
    EXPECT_THAT(chosen.output,
                HasSubstr("job.script:2: pressing \"TALV:QUIV_TrimToolButton\": "
                          "the plug-in raised host error 0x40020005 (1073872901): The file is "
                          "damaged"));

    const std::string saved = m_folder.File("saved.pdf");
    const ViewerRun apply =
        Viewer(kApplyTrimToAll, "--open " + ShellQuoted(damaged) + " --save " + ShellQuoted(saved));
    EXPECT_EQ(apply.exitCode, 1);
    EXPECT_THAT(apply.output, HasSubstr("pressing Apply: the plug-in raised host error"));
    // The apply fails before the save step, so no output file is created at all.
    EXPECT_FALSE(std::filesystem::exists(saved));

    // print boxes reads every page, and its failure names the unreadable page by number.
    const ViewerRun boxes = Viewer("print boxes\n", "--open " + ShellQuoted(damaged));
    EXPECT_EQ(boxes.exitCode, 1);
    EXPECT_THAT(boxes.output,
                HasSubstr("job.script:1: cannot print the boxes: page 2 cannot be read"));
}

TEST_F(ViewerEndToEnd, ADocumentThatForbidsChangesIsNotChanged) {
    const std::string locked = m_folder.File("locked.pdf");
    // The empty user password lets the viewer open the file without asking. --modify=none forbids
    // every change.
    ASSERT_EQ(RunExternalTool("qpdf --encrypt '' owner 256 --modify=none -- " +
                              ShellQuoted(kSample) + " " + ShellQuoted(locked))
                  .exitCode,
              0);
    const std::string saved = m_folder.File("saved.pdf");
    // Both ways of changing the trim box, the dialog's apply and a drag, must fail with a host
    // error and leave no saved file.
    for (const char* script :
         {kApplyTrimToAll, "button TALV:QUIV_TrimToolButton\ndrag trim left 5 0\n"}) {
        SCOPED_TRACE(script);
        const ViewerRun run =
            Viewer(script, "--open " + ShellQuoted(locked) + " --save " + ShellQuoted(saved));
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_THAT(run.output, HasSubstr("the plug-in raised host error"));
        EXPECT_FALSE(std::filesystem::exists(saved));
    }
    // The drag names the host's error in both flavours; the Windows dialog raises its own.
    EXPECT_THAT(Viewer("button TALV:QUIV_TrimToolButton\ndrag trim left 5 0\n",
                       "--open " + ShellQuoted(locked))
                    .output,
                HasSubstr("The document's security does not allow this change."));
    // Saving the unchanged document keeps its protection.
    ASSERT_EQ(
        Viewer("print boxes\n", "--open " + ShellQuoted(locked) + " --save " + ShellQuoted(saved))
            .exitCode,
        0);
    EXPECT_EQ(Boxes(saved), Boxes(kSample));
    EXPECT_THAT(RunExternalTool("qpdf --show-encryption " + ShellQuoted(saved)).output,
                HasSubstr("modify other: not allowed"));
}

TEST_F(ViewerEndToEnd, ActionsThatNeedAPageFailCleanlyInADocumentWithoutPages) {
    const std::string empty = m_folder.File("empty.pdf");
    // qpdf --empty writes a document with no pages at all.
    ASSERT_EQ(RunExternalTool("qpdf --empty " + ShellQuoted(empty)).exitCode, 0);
    // Both scripts fail on their second line, the first that needs a page, with the same message.
    for (const char* script : {"button TALV:QUIV_TrimToolButton\ndrag trim left 5 0\n",
                               "layout single\npicture x.png\n"}) {
        SCOPED_TRACE(script);
        const ViewerRun run = Viewer(script, "--open " + ShellQuoted(empty));
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_THAT(run.output, HasSubstr(":2: the front document has no page in view"));
    }
    const ViewerRun closed =
        Viewer("close\nbutton TALV:QUIV_TrimToolButton\n", "--open " + ShellQuoted(kSample));
    EXPECT_EQ(closed.exitCode, 1);
    EXPECT_THAT(closed.output, HasSubstr("job.script:2: the tool button"));
}

TEST_F(ViewerEndToEnd, ARelativeModulePathWorksFromItsFolder) {
    const std::filesystem::path module = GEOMETRY_MODULE;
    // The fourth argument of Viewer names the module. Here the viewer starts in the module's
    // folder and is given the module as a path relative to it.
    const ViewerRun run =
        Viewer("button TALV:QUIV_TrimToolButton\n", "--open " + ShellQuoted(kSample),
               "cd " + ShellQuoted(module.parent_path().string()) + " && ",
               "./" + module.filename().string());
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

TEST_F(ViewerEndToEnd, AlertsShowTheHostsLineBreaksAsLines) {
    // "x" is not a number, so the apply raises an alert. "expect alert" accepts it and the run
    // still ends with exit 0.
    const ViewerRun run = Viewer("button TALV:QUIV_TrimToolButton\ntrim type width x\n"
                                 "expect alert\ntrim apply this\n",
                                 "--open " + ShellQuoted(kSample));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_THAT(run.output,
                HasSubstr("The following field does not contain a valid number:\n\nWidth\n"));
    // The alert's text appears with plain newlines; no carriage return reaches the output.
    EXPECT_THAT(run.output, Not(HasSubstr("\r")));
}

TEST_F(ViewerEndToEnd, PrintBoxesNormalisesSwappedCorners) {
    standin::SamplePdf sample;
    // Both boxes give their corners in the opposite order. print boxes must list them lower-left
    // first: [576 756 36 36] becomes [36 36 576 756], and [600 0 0 780] becomes [0 0 600 780].
    sample.pageEntries = {"/TrimBox [576 756 36 36] /CropBox [600 0 0 780]"};
    const std::string swapped = m_folder.File("swapped.pdf");
    sample.Write(swapped);
    const ViewerRun run = Viewer("print boxes\n", "--open " + ShellQuoted(swapped));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_THAT(run.output, HasSubstr("page 1: MediaBox [0 0 612 792] CropBox [0 0 600 780] "
                                      "TrimBox [36 36 576 756]"));
}

// A page tree whose pages node holds the media box [0 0 300 400] and whose page lies `levels`
// nodes below it with the page's own entries.
standin::LiteralPdf TreeWithMediaBoxAbove(int levels, const std::string& pageEntries) {
    // The references assume objects are numbered from 1 in push order, so the catalog is object 1
    // and the first pages node is object 2.
    standin::LiteralPdf pdf;
    pdf.objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
    for (int level = 0; level < levels; ++level) {
        // The pages node of each level is object level + 2 and its only kid is the next object.
        // Only level 0 carries the media box; every deeper node names the one above as its parent.
        const int self = level + 2;
        pdf.objects.push_back("<< /Type /Pages /Kids [" + std::to_string(self + 1) +
                              " 0 R] /Count 1" +
                              (level == 0 ? std::string(" /MediaBox [0 0 300 400]")
                                          : " /Parent " + std::to_string(self - 1) + " 0 R") +
                              " >>");
    }
    // The page's parent is the last pages node, object levels + 1. For levels = 1 the page is
    // object 3 under object 2; for levels = 100 it is object 102 under object 101.
    pdf.objects.push_back("<< /Type /Page /Parent " + std::to_string(levels + 1) + " 0 R " +
                          pageEntries + " /TrimBox [20 20 280 380] >>");
    return pdf;
}

TEST_F(ViewerEndToEnd, ThePageViewAndPrintBoxesReadTheMediaBoxAsReadersDo) {
    const struct {
        const char* what;
        int levels;
        const char* pageEntries;
    } kCases[] = {
        {"a malformed media box in the page is skipped", 1, "/MediaBox [0 0 612]"},
        {"a media box of the wrong type is skipped", 1, "/MediaBox (A4)"},
        {"a media box 100 levels up is found", 100, ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        const std::string path = m_folder.File("tree.pdf");
        TreeWithMediaBoxAbove(c.levels, c.pageEntries).Write(path);
        // One run checks three readers of the media box: print boxes, the page view drawn once the
        // trim tool is active, and Boxes reading the written file.
        const ViewerRun run =
            Viewer("print boxes\nbutton TALV:QUIV_TrimToolButton\nprint drawing\n",
                   "--open " + ShellQuoted(path));
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_THAT(run.output, HasSubstr("page 1: MediaBox [0 0 300 400]"));
        // The trim box's outline where the page view puts a 400 points high page.
        EXPECT_THAT(run.output, HasSubstr("\noutline 40 40 300 400 width 1 colour rgb 0 0 1\n"));
        // Boxes must find the same inherited box as the viewer.
        EXPECT_THAT(Boxes(path).at("1 MediaBox"), ::testing::ElementsAre(0, 0, 300, 400));
    }
}

TEST_F(ViewerEndToEnd, DebugLogHoldsThePluginsDebugLinesWhenTheViewerOffersItsDebuggerWindow) {
    // A page whose "Parent" chain loops: the plug-in logs an error for each box it looks for.
    standin::LiteralPdf looping;
    // Object 2 names object 4 as its parent and object 4 names object 2, so climbing from page 3
    // never reaches a root.
    looping.objects = {"<< /Type /Catalog /Pages 2 0 R >>",
                       "<< /Type /Pages /Kids [3 0 R] /Count 1 /Parent 4 0 R >>",
                       "<< /Type /Page /Parent 2 0 R >>",
                       "<< /Type /Pages /Kids [] /Count 0 /Parent 2 0 R >>"};
    const std::string damaged = m_folder.File("looping.pdf");
    looping.Write(damaged);
    const struct {
        const char* options;
        std::string document;
        bool written;
    } kCases[] = {
        {"--debugger-window", damaged, true},
        {"", damaged, false},
        // Without debug lines there is no file.
        {"--debugger-window", kSample, false},
    };
    // Each case gets an empty folder of its own, and the viewer starts there. Any Debug.log is
    // therefore written by this run alone.
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.options) + " " + c.document);
        const std::string folder = m_folder.File("run");
        std::filesystem::remove_all(folder);
        std::filesystem::create_directory(folder);
        const ViewerRun run = Viewer("button TALV:QUIV_TrimToolButton\n",
                                     std::string(c.options) + " --open " + ShellQuoted(c.document),
                                     "cd " + ShellQuoted(folder) + " && ");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        // Contents is read before the existence check; the pattern checks below use it only when
        // the file is expected.
        const std::string log = Contents(folder + "/Debug.log");
        EXPECT_EQ(std::filesystem::exists(folder + "/Debug.log"), c.written);
        if (c.written) {
            // Each line: the time stamp (with milliseconds on Windows), the log entry's severity,
            // source and line, the text and the platform's line end.
#if GEOMETRY_FLAVOUR_WIN
            const char kStamp[] = "[0-9]{2}:[0-9]{2}:[0-9]{2}\\.[0-9]{3} ";
            const char kLineEnd[] = "\r\n";
#else
            const char kStamp[] = "[0-9]{2}:[0-9]{2}:[0-9]{2} ";
            const char kLineEnd[] = "\r";
#endif
            // The log's first line must begin with a time stamp and the severity.
            EXPECT_THAT(log, ::testing::ContainsRegex(std::string("^") + kStamp + "Error "));
            // The plug-in's line about the looping chain must appear with its source, its line
            // number and the platform's line end.
            EXPECT_THAT(log, ::testing::ContainsRegex(
                                 std::string(kStamp) +
                                 "Error +QUIV_Utils +line +[0-9]+:QUIV_GetInheritedRect: the "
                                 "Parent chain loops looking for MediaBox" +
                                 kLineEnd));
        }
    }
}

// The fail line makes a later host call return the given error. quit then unloads the module so
// that the error surfaces during unload.
TEST_F(ViewerEndToEnd, AHostErrorDuringUnloadIsReportedAndTheViewerEndsSoundly) {
    const struct {
        const char* script;
        const char* report;
    } kCases[] = {
        // The tool button's destruction fails: the error leaves the unload step.
        // Shown in hexadecimal, then in decimal, whichever the script wrote.
        {"fail AcroView 170 0x40020007\n", "unload raised host error 0x40020007 (1073872903)\n"},
        {"fail AcroView 170 1073872903\n", "unload raised host error 0x40020007 (1073872903)\n"},
        // The removal of the help menu item fails: the plug-in goes on, the item is left behind.
        {"fail AcroView 93 0x40020007\n", "host protocol fault: leak: menu item"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.script);
        const ViewerRun run =
            Viewer(std::string("button TALV:QUIV_TrimToolButton\n") + c.script + "quit\n",
                   "--open " + ShellQuoted(kSample));
        // Every case ends with exit 1, yet the module is still closed, and neither a sanitizer
        // report nor an undefined-behaviour "runtime error" appears.
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_THAT(run.output, HasSubstr(c.report));
        EXPECT_THAT(run.output, HasSubstr("closed the module"));
        EXPECT_THAT(run.output, Not(HasSubstr("Sanitizer")));
        EXPECT_THAT(run.output, Not(HasSubstr("runtime error")));
    }
}

TEST_F(ViewerEndToEnd, WithoutRoomOnTheToolBarAnOlderViewerGetsMenuItemsOrNothing) {
    // Only the Windows cases use this menu line, hence [[maybe_unused]] for the other flavour.
    [[maybe_unused]] const char kMenuItem[] =
        "menu TALV_QUIV_Geometry:TALV:QUIV_GeometryToolButton\n";
    const struct {
        const char* options;
        const char* script;
        const char* failure; // null when the script works
    } kCases[] = {
        {"--no-tool-bar-room", "button TALV:QUIV_TrimToolButton\n", "there is no tool button"},
#if GEOMETRY_FLAVOUR_WIN // the Mac module does not start in viewers older than 6
        {"--version 5.0 --no-tool-bar-room", kMenuItem, nullptr},
        {"--version 5.0 --no-tool-bar-room", "button TALV:QUIV_TrimToolButton\n",
         "there is no tool button"},
        {"--version 5.0 --no-tool-bar-room --no-tools-menu", kMenuItem, "initialise failed"},
#endif
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.options) + ": " + c.script);
        const ViewerRun run =
            Viewer(c.script, std::string(c.options) + " --open " + ShellQuoted(kSample));
        // A null failure means the script must succeed. Otherwise the run must exit 1 with that
        // text.
        if (c.failure) {
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_THAT(run.output, HasSubstr(c.failure));
        } else {
            EXPECT_EQ(run.exitCode, 0) << run.output;
        }
    }
}

TEST_F(ViewerEndToEnd, PrintToolAndDialogLabelsFollowTheUser) {
    const ViewerRun run = Viewer("print tool\nbutton TALV:QUIV_TrimToolButton\nprint tool\n"
                                 "trim print\n",
                                 "--open " + ShellQuoted(kSample));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // Before the button is pressed, the active tool is Hand.
    EXPECT_THAT(run.output, HasSubstr("active tool: Hand"));
    EXPECT_THAT(run.output, HasSubstr("active tool: TALV:QUIV_TrimTool\n"));
    // trim print lists the dialog's four fields with the values they show.
    EXPECT_THAT(run.output, HasSubstr("Trim Box dialog: shown, fields X \"540.00\", Y \"720.00\", "
                                      "X \"-36.00\", Y \"-36.00\"\n"));
}

} // namespace

namespace {

// A copy of the module with its resources in a folder of its own.
std::string CopyModule(const std::string& folder) {
    // The resources share the module's name, with .rsrc for a module whose file name contains
    // "Mac" and .res otherwise.
    const std::filesystem::path module = GEOMETRY_MODULE;
    std::filesystem::path resources = module;
    resources.replace_extension(
        module.filename().string().find("Mac") != std::string::npos ? ".rsrc" : ".res");
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(module, folder + "/" + module.filename().string());
    std::filesystem::copy_file(resources, folder + "/" + resources.filename().string());
    // The Mac resources are the resource fork in the file's AppleDouble companion.
    const std::string companion = "._" + resources.filename().string();
    // The companion is copied only when it exists beside the original resources.
    if (std::filesystem::exists(resources.parent_path() / companion)) {
        std::filesystem::copy_file(resources.parent_path() / companion, folder + "/" + companion);
    }
    // Only the file name is returned, so callers start the viewer in the folder and name the
    // module as "./" plus it.
    return module.filename().string();
}

TEST_F(ViewerEndToEnd, ThePluginFindsItsHelpDocumentBesideTheModule) {
    const std::string folder = m_folder.File("plug-ins");
    const std::string module = CopyModule(folder);
    const char kHelp[] = "menu TALV_QUIV_Geometry:ExtensionHelpTALV_QUIV_Geometry\n";

    // The first run has no help document. Its alert names the path that was searched, and "expect
    // alert" lets the run end with exit 0.
    const ViewerRun missing = Viewer(std::string("expect alert\n") + kHelp, "",
                                     "cd " + ShellQuoted(folder) + " && ", "./" + module);
    ASSERT_EQ(missing.exitCode, 0) << missing.output;
#if GEOMETRY_FLAVOUR_WIN
    EXPECT_THAT(missing.output, HasSubstr("Unable to find the help file:\n\nP:\\Help\\ENU\\"
                                          "Geometry.pdf"));
#else
    EXPECT_THAT(missing.output, HasSubstr(":plug-ins:Help:ENU:Geometry.pdf"));
#endif

    std::filesystem::create_directories(folder + "/Help/ENU");
    standin::SamplePdf help;
    // The trim box [1 2 3 4] marks the help document. print boxes shows it only if the help
    // document is the front one, not the sample.
    help.pageEntries = {"/TrimBox [1 2 3 4]"};
    help.Write(folder + "/Help/ENU/Geometry.pdf");
    // The help document comes to the front.
    const ViewerRun found =
        Viewer(std::string(kHelp) + "print boxes\n", "--open " + ShellQuoted(standin_test::kSample),
               "cd " + ShellQuoted(folder) + " && ", "./" + module);
    ASSERT_EQ(found.exitCode, 0) << found.output;
    EXPECT_THAT(found.output, HasSubstr("TrimBox [1 2 3 4]"));
}

TEST_F(ViewerEndToEnd, ACopyOfTheModuleWithoutItsResourcesNamesWhatIsMissing) {
    const std::string folder = m_folder.File("copy");
    const std::string module = CopyModule(folder);
    std::filesystem::path resources = folder + "/" + module;
#if GEOMETRY_FLAVOUR_MAC
    // The data fork alone, as a copy that does not know companions leaves it.
    resources.replace_extension(".rsrc");
    const std::string missing =
        (resources.parent_path() / ("._" + resources.filename().string())).string();
    // Removing the companion leaves the copied resources without a resource fork, which is the
    // case the message describes.
    std::filesystem::remove(missing);
    const std::string note = "no resources: " + resources.string() +
                             " has no resource fork; its companion file " + missing + " is missing";
#else
    resources.replace_extension(".res");
    std::filesystem::remove(resources);
    const std::string note = "no resources: " + resources.string() + " is missing";
#endif
    // The module is named by its full path in the copy folder. Only the note is checked, not the
    // exit code.
    const ViewerRun run = Viewer("quit\n", "", "", folder + "/" + module);
    EXPECT_THAT(run.output, HasSubstr(note + "\n"));
}

TEST_F(ViewerEndToEnd, TheCommandLineFollowsTheUsualConventions) {
    const std::string viewer = ShellQuoted(VIEWER_PROGRAM);
    const std::string module = ShellQuoted(GEOMETRY_MODULE);
    const struct {
        std::string arguments;
        int exitCode;
        std::string output; // standard output, or standard error alone when `stderrOnly`
        bool stderrOnly;
    } kCases[] = {
        {"--help", 0, "usage: viewer [--version MAJOR.MINOR]", false},
        {"-h", 0, "usage: viewer [--version MAJOR.MINOR]", false},
        {"--version 9.0 " + module, 2,
         "viewer: --version takes a viewer generation 4.0 to 8.0 (MAJOR 4, 5, 6 or 7 with MINOR 0 "
         "to 99, or 8.0), not \"9.0\"\n",
         true},
        {"--version 8.1 " + module, 2, "not \"8.1\"", true},
        {"--version 8.99 " + module, 2, "not \"8.99\"", true},
        {"--version 7.x " + module, 2, "not \"7.x\"", true},
        {"--language GERMAN " + module, 2, "--language takes a code of one to three letters", true},
        {"--language 12 " + module, 2, "--language takes a code of one to three letters", true},
        {"--language e- " + module, 2, "--language takes a code of one to three letters", true},
        {"--open", 2, "viewer: --open needs a value\n", true},
        {"--frobnicate " + module, 2, "viewer: unknown option \"--frobnicate\"", true},
        {"", 2, "viewer: the plug-in module is missing\n", true},
        {"--script " + ShellQuoted(m_folder.File("none.script")) + " " + module, 2,
         "viewer: cannot read the script \"" + std::string(m_folder.File("none.script")) +
             "\": No such file or directory\n",
         true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.arguments);
        const standin::ExternalToolResult run =
            RunChecked("(" + viewer + " " + c.arguments +
                       (c.stderrOnly ? " 2>&1 >/dev/null)" : " 2>/dev/null)"));
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_THAT(run.output, HasSubstr(c.output));
        if (!c.stderrOnly) {
            // Help output must begin with the usage at its first byte.
            EXPECT_EQ(run.output.rfind("usage: ", 0), 0u) << run.output;
        } else {
            // The usage, where it is given, comes first: the reason is the last line.
            EXPECT_EQ(LastLine(run.output).rfind("viewer: ", 0), 0u) << run.output;
            // A newline is appended so that expected texts ending in one still match the last
            // line.
            EXPECT_THAT(LastLine(run.output) + "\n", HasSubstr(c.output));
        }
    }
}

TEST_F(ViewerEndToEnd, StandardOutputCarriesOnlyWhatTheScriptPrints) {
    const std::string script = m_folder.File("print.script");
    // The alert raised by the apply and every other note go to standard error. The run below
    // discards it, so the exact output must hold only the three printed tool lines.
    std::ofstream(script) << "print tool\nbutton TALV:QUIV_TrimToolButton\nprint tool\n"
                             "trim type width x\nexpect alert\ntrim apply this\nprint tool\n";
    const standin::ExternalToolResult run = RunChecked(
        "(" + ShellQuoted(VIEWER_PROGRAM) + " --open " + ShellQuoted(kSample) + " --script " +
        ShellQuoted(script) + " " + ShellQuoted(GEOMETRY_MODULE) + " 2>/dev/null)");
    EXPECT_EQ(run.exitCode, 0);
    // The first line also shows "persistent", printed before the trim tool is chosen.
    EXPECT_EQ(run.output, "active tool: Hand, persistent\nactive tool: TALV:QUIV_TrimTool\n"
                          "active tool: TALV:QUIV_TrimTool\n");
}

// Standard output on a full device or a pipe that nobody reads: the line that prints fails with
// the system's reason as the last line of standard error, and nothing after it runs or is saved.
// A script that prints nothing is not hurt; the usage that cannot be written fails too.
TEST_F(ViewerEndToEnd, PrintedLinesThatCannotBeWrittenFailTheirLine) {
    const std::string copy = m_folder.File("copy.pdf");
    const struct {
        std::string script;
        // Each script fails on the first line that prints. The fourth script prints nothing and
        // must succeed and save.
        int failingLine; // 0 when the run succeeds
    } kCases[] = {
        {"print boxes\nsave " + ShellQuoted(copy) + "\n", 1},
        {"button TALV:QUIV_TrimToolButton\nprint tool\n", 2},
        {"button TALV:QUIV_TrimToolButton\ntrim unit inches\ntrim print\nquit\n", 3},
        {"button TALV:QUIV_TrimToolButton\ntrim type width 500\ntrim apply this\n", 0},
    };
    // Each runs the viewer's arguments with standard error going to the output read here.
    const struct {
        std::function<std::string(const std::string&)> command;
        std::string reason;
    } kSinks[] = {
        {[](const std::string& arguments) {
             // Writes to /dev/full always fail with ENOSPC. Standard error is joined to the
             // captured output before standard output is sent there.
             return "(" + ShellQuoted(VIEWER_PROGRAM) + " " + arguments + " 2>&1 >/dev/full)";
         },
         "No space left on device"},
        // The pipe's reading end is closed before the viewer starts; the viewer starts with the
        // default action of SIGPIPE, as from a shell.
        {[](const std::string& arguments) {
             // The Python program closes the pipe's reading end before it starts the shell
             // command, so every write to the viewer's standard output finds no reader. Its
             // standard error goes to the captured output.
             return "python3 -c 'import os, subprocess, sys\nreading, writing = os.pipe()\n"
                    "os.close(reading)\nsys.exit(subprocess.call(sys.argv[1], shell=True, "
                    "stdout=writing, stderr=sys.stdout))' " +
                    ShellQuoted(ShellQuoted(VIEWER_PROGRAM) + " " + arguments);
         },
         "Broken pipe"},
    };
    for (const auto& sink : kSinks) {
        SCOPED_TRACE(sink.reason);
        // Even the usage fails to write: --help then exits 1, and its last line gives the system's
        // reason.
        const standin::ExternalToolResult help = RunChecked(sink.command("--help"));
        EXPECT_EQ(help.exitCode, 1) << help.output;
        EXPECT_EQ(LastLine(help.output), "viewer: cannot write to standard output: " + sink.reason);
        for (const auto& c : kCases) {
            SCOPED_TRACE(c.script);
            const std::string script = m_folder.File("print.script");
            std::ofstream(script) << c.script;
            const std::string saved = m_folder.File("saved.pdf");
            std::filesystem::remove(saved);
            const standin::ExternalToolResult run = RunChecked(sink.command(
                "--open " + ShellQuoted(kSample) + " --save " + ShellQuoted(saved) + " --script " +
                ShellQuoted(script) + " " + ShellQuoted(GEOMETRY_MODULE)));
            if (c.failingLine == 0) {
                EXPECT_EQ(run.exitCode, 0) << run.output;
                // The script prints nothing, so the save after it still runs and the file exists.
                EXPECT_TRUE(std::filesystem::exists(saved));
                continue;
            }
            EXPECT_EQ(run.exitCode, 1) << run.output;
            EXPECT_EQ(LastLine(run.output),
                      "viewer: " + script + ":" + std::to_string(c.failingLine) +
                          ": cannot write to standard output: " + sink.reason);
            // The failing line stops the run. The --save that follows the script never writes, and
            // the first script's save line is never reached.
            EXPECT_FALSE(std::filesystem::exists(saved));
            EXPECT_FALSE(std::filesystem::exists(copy));
        }
    }
}

TEST_F(ViewerEndToEnd, WordsInRunTimeMessagesAreQuotedAndCut) {
    // 1 << 20 is 1048576 letters. The message keeps the first 80 and marks the cut with "...", and
    // the whole output stays under 4096 bytes.
    const std::string longName(1 << 20, 'B');
    const ViewerRun run = Viewer("button " + longName + "\n", "--open " + ShellQuoted(kSample));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.output, HasSubstr("job.script:1: there is no tool button \"" +
                                      longName.substr(0, 80) + "\"...\n"));
    EXPECT_LT(run.output.size(), 4096u);

    const std::string longPath = m_folder.File(std::string(300, 'p') + ".pdf");
    const ViewerRun open = Viewer("open " + longPath + "\n", "");
    EXPECT_EQ(open.exitCode, 1);
    // The full path, folder included, is cut to its first 80 characters, and the complete path
    // never appears in the output.
    const std::string quoted = "\"" + longPath.substr(0, 80) + "\"...";
    EXPECT_THAT(open.output, HasSubstr("cannot open " + quoted + ": no such file\n"));
    EXPECT_THAT(open.output, Not(HasSubstr(longPath)));
}

TEST_F(ViewerEndToEnd, AControlByteInAScriptWordIsRefusedBeforeAnythingRuns) {
    const std::string copy = Copy("in.pdf");
    const ViewerRun run =
        Viewer("open \"" + copy + std::string(1, '\0') + "junk\"\nprint boxes\n", "");
    // Exit 2 with nothing run: no page line from print boxes and no sign that the file was opened.
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_THAT(run.output, HasSubstr("job.script:1: a control byte (\"\\x00\")"));
    EXPECT_THAT(run.output, Not(HasSubstr("page 1:")));
    EXPECT_THAT(run.output, Not(HasSubstr("opened")));
}

TEST_F(ViewerEndToEnd, TheReasonARunFailedIsTheLastLineOfStandardError) {
    // Batch jobs read the last line (2>&1 | tail -1): it is the failure, after the module's
    // life-cycle notes, for a failed action, a refused line, a failed start and a failed save.
    // The options are named without a line number.
    const std::string missing = m_folder.File("missing.pdf");
    // The parent folder "none" does not exist, so the save cannot create the file.
    const std::string noFolder = m_folder.File("none/out.pdf");
#if GEOMETRY_FLAVOUR_WIN
    // The two flavours fail to start for different reasons. On Windows the start fails only
    // without tool bar room and without a Tools menu; on other platforms version 5.0 alone is
    // enough.
    const std::string startOptions = "--version 5.0 --no-tool-bar-room --no-tools-menu ";
    const std::string startFailure =
        "initialise failed: the plug-in's alert: There is no room on the tool bar for "
        "the Geometry tool buttons and no Tools menu to hold their menu items; the tools are not "
        "installed.";
#else
    const std::string startOptions = "--version 5.0 ";
    const std::string startFailure =
        "initialise failed: the plug-in's alert: The plug-in GeometryMac.so requires "
        "Adobe Acrobat version 6.00 or newer.";
#endif
    const struct {
        std::string script;
        std::string options;
        int exitCode;
        std::string lastLine; // after "viewer: " and the script's path
    } kCases[] = {
        {"button TALV:QUIV_TrimToolButton\nbutton Nowhere\n", "--open " + ShellQuoted(kSample), 1,
         "job.script:2: there is no tool button \"Nowhere\""},
        {"button TALV:QUIV_TrimToolButton\ntrim type width x\ntrim apply this\n",
         "--open " + ShellQuoted(kSample), 1,
         "job.script:3: the plug-in's alert: The following field does not contain a "
         "valid number: Width"},
        {"trim box media\n", "--open " + ShellQuoted(kSample), 2,
         "job.script:1: the trim dialog has no box list"},
        {"print tool\n", startOptions + "--open " + ShellQuoted(kSample), 1, startFailure},
        {"print tool\n", "--open " + ShellQuoted(missing), 1,
         "--open: cannot open \"" + missing + "\": no such file"},
        {"print tool\n", "--open " + ShellQuoted(kSample) + " --save " + ShellQuoted(noFolder), 1,
         "--save: cannot save \"" + noFolder + "\""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.options + ": " + c.script);
        const ViewerRun run = Viewer(c.script, c.options);
        EXPECT_EQ(run.exitCode, c.exitCode);
        const std::string last = LastLine(run.output);
        // Every case's last line is a viewer message, whichever step failed.
        EXPECT_EQ(last.rfind("viewer: ", 0), 0u) << run.output;
        EXPECT_THAT(last, HasSubstr(c.lastLine));
        // ":0:" would be a line number wrongly given to a failure that comes from an option.
        EXPECT_THAT(run.output, Not(HasSubstr(":0:")));
    }
}

TEST_F(ViewerEndToEnd, AScriptSavedWithAByteOrderMarkRuns) {
    // The literal is split after "\xBF" because a hex escape takes every following hex digit, and
    // the "b" of "button" would become part of it.
    const ViewerRun run = Viewer("\xEF\xBB\xBF"
                                 "button TALV:QUIV_TrimToolButton\nprint tool\n",
                                 "--open " + ShellQuoted(kSample));
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_THAT(run.output, HasSubstr("active tool: TALV:QUIV_TrimTool\n"));
}

TEST_F(ViewerEndToEnd, AnUnknownDialogWordListsOnlyTheWordsOfThatDialog) {
    const struct {
        const char* line;
        const char* message;
    } kCases[] = {
        {"trim frobnicate\n", "job.script:1: unknown dialog action \"frobnicate\"; \"trim\" takes "
                              "unit, type, apply, close or print\n"},
        {"trim\n", "job.script:1: \"trim\" takes what to do in its dialog: unit, type, apply, "
                   "close or print\n"},
        {"geometry frobnicate\n", "job.script:1: unknown dialog action \"frobnicate\"; "
                                  "\"geometry\" takes box, unit, fields, type, apply, close or "
                                  "print\n"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.line);
        const ViewerRun run = Viewer(c.line, "--open " + ShellQuoted(kSample));
        // A line with an unknown or missing dialog word is refused with exit 2, and the message
        // lists only the words that dialog takes.
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_THAT(run.output, HasSubstr(c.message));
    }
}

} // namespace

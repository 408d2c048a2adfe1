// What a save keeps of the old file: its owner and group, exact permission
// bits, ACLs and extended attributes through a replace; its identity (owner,
// hard links) by writing in place where a replace would lose it.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/files/SafeWrite.h"
#include "tests/files/FileState.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"

namespace kavrel {
namespace {

namespace fs = std::filesystem;
using test::ChildOutcome;
using test::ChildUser;
using test::FileState;
using test::kNew;
using test::kNobody;
using test::kOld;
using test::ReadBytes;
using test::RunInChild;
using test::SetAttribute;
using test::StateOf;
using test::TempFolder;
using test::WriteBytes;

// A POSIX ACL as the kernel keeps it in its extended attribute: version 2,
// then entries of tag, permissions and id, sorted by tag.
struct AclEntry {
  std::uint16_t Tag, Perm;
  std::uint32_t Id;
};
constexpr std::uint16_t kUserObj = 0x01, kUser = 0x02, kGroupObj = 0x04, kMask = 0x10,
                        kOther = 0x20;
constexpr std::uint32_t kNoId = 0xFFFFFFFF;

std::string AclBytes(const std::vector<AclEntry>& entries) {
  std::string bytes;
  const auto put = [&bytes](std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
  };
  put(2, 4);
  for (const AclEntry& entry : entries) {
    put(entry.Tag, 2);
    put(entry.Perm, 2);
    put(entry.Id, 4);
  }
  return bytes;
}

// rw for the owner and for nobody, r for the group, nothing for others.
const std::string kAccessAcl = AclBytes({{kUserObj, 6, kNoId},
                                         {kUser, 6, kNobody},
                                         {kGroupObj, 4, kNoId},
                                         {kMask, 6, kNoId},
                                         {kOther, 0, kNoId}});

// Why a test of other users' files cannot run; the skip stands in the test
// body itself, so that the test ends there.
constexpr const char* kRootOnly = "only root can give files to other users";

// What must be the same before and after a save: all but the content and,
// for a replace, the inode.
FileState Kept(FileState state) {
  state.Content.clear();
  state.Inode = 0;
  return state;
}

TEST(SafeWriteMetadata, AReplaceKeepsOwnerGroupModeAclAndAttributes) {
  if (geteuid() != 0) GTEST_SKIP() << kRootOnly;
  struct Row {
    const char* Name;
    uid_t Uid;
    gid_t Gid;
    mode_t Mode;
    bool Acl;
  };
  const Row rows[] = {
      {"another user's, group-readable", kNobody, kNobody, 0640, false},
      {"shared with a group, set-group-id", 0, kNobody, 02664, false},
      {"write-only", kNobody, 0, 0200, false},
      {"odd bits", 0, 0, 0606, false},
      {"with an access ACL", kNobody, 0, 0640, true},
  };
  TempFolder folder;
  for (const Row& row : rows) {
    const std::string path = folder.File("case.tax");
    WriteBytes(path, kOld);
    ASSERT_EQ(chown(path.c_str(), row.Uid, row.Gid), 0);
    ASSERT_EQ(chmod(path.c_str(), row.Mode), 0);
    if (!SetAttribute(path, "user.origin", std::string("scanner\0x", 9)))
      GTEST_SKIP() << "no extended attributes here";
    if (row.Acl && !SetAttribute(path, "system.posix_acl_access", kAccessAcl))
      GTEST_SKIP() << "no ACLs here";
    const FileState before = StateOf(path);

    const SafeWriteResult result = SafeWrite(path, kNew);
    ASSERT_TRUE(result.Ok) << row.Name << ": " << result.Reason;
    const FileState after = StateOf(path);
    EXPECT_EQ(after.Content, kNew) << row.Name;
    EXPECT_EQ(Kept(after), Kept(before)) << row.Name;
    EXPECT_NE(after.Inode, before.Inode) << row.Name << ": replaced, not written in place";
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"case.tax"});
    fs::remove(path);
  }
}

TEST(SafeWriteMetadata, AReplaceTakesNoAclFromTheFolder) {
  TempFolder folder;
  const std::string path = folder.File("case.tax");
  WriteBytes(path, kOld);
  const FileState before = StateOf(path);
  // New files in the folder get an access ACL from this default one.
  const std::string default_acl = AclBytes({{kUserObj, 7, kNoId},
                                            {kUser, 7, kNobody},
                                            {kGroupObj, 5, kNoId},
                                            {kMask, 7, kNoId},
                                            {kOther, 5, kNoId}});
  if (!SetAttribute(folder.Path().string(), "system.posix_acl_default", default_acl))
    GTEST_SKIP() << "no ACLs here";

  ASSERT_TRUE(SafeWrite(path, kNew).Ok);
  EXPECT_EQ(Kept(StateOf(path)), Kept(before));
  EXPECT_EQ(ReadBytes(path), kNew);
}

// Where a replace cannot keep the file's identity, the file is written in
// place: the same inode, owner and links.
TEST(SafeWriteMetadata, WritesInPlaceWhereAReplaceWouldLoseTheFilesIdentity) {
  if (geteuid() != 0) GTEST_SKIP() << kRootOnly;
  struct Row {
    const char* Name;
    ChildUser User;
    uid_t Uid;  // of the file (root's folder)
    gid_t Gid;
    bool FolderWritable;
    bool HardLink;
  };
  const Row rows[] = {
      {"hard-linked", ChildUser::Same, 0, 0, true, true},
      {"another user's file, writable by all", ChildUser::Unprivileged, 0, 0, true, false},
      {"own file of a group the user is not in", ChildUser::Unprivileged, kNobody, 0, true, false},
      {"folder not writable", ChildUser::Unprivileged, kNobody, kNobody, false, false},
  };
  for (const Row& row : rows) {
    TempFolder folder(TempFolder::Access::Everyone);
    const std::string path = folder.File("case.tax");
    WriteBytes(path + ".old", kOld);
    ASSERT_EQ(chmod((path + ".old").c_str(), 0666), 0);
    ASSERT_EQ(chown((path + ".old").c_str(), row.Uid, row.Gid), 0);
    fs::rename(path + ".old", path);
    if (row.HardLink) fs::create_hard_link(path, folder.File("link.tax"));
    if (!row.FolderWritable) fs::permissions(folder.Path(), fs::perms(0755));
    const FileState before = StateOf(path);

    const ChildOutcome outcome = RunInChild(row.User, 0, [&] { return SafeWrite(path, kNew).Ok; });
    if (outcome == ChildOutcome::NotPossible) GTEST_SKIP() << "cannot drop root's privileges";
    fs::permissions(folder.Path(), fs::perms::all);
    EXPECT_EQ(outcome, ChildOutcome::True) << row.Name;
    FileState expected = before;
    expected.Content = kNew;
    EXPECT_EQ(StateOf(path), expected) << row.Name;
    if (row.HardLink) {
      EXPECT_EQ(ReadBytes(folder.File("link.tax")), kNew) << row.Name;
    }
    EXPECT_EQ(folder.Entries().size(), row.HardLink ? 2u : 1u) << row.Name << ": a stray left";
  }
}

// File capabilities as the kernel keeps them (version 2): one to bind low
// ports, permitted.
std::string CapabilityBytes() {
  std::string bytes;
  for (const std::uint32_t word : {0x02000000U, 0x400U, 0U, 0U, 0U})
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((word >> (8 * i)) & 0xFF));
  return bytes;
}

// After a save, set-id bits and file capabilities are what a write of the
// file in place by the same user leaves (the kernel's rule, taken from a
// second file written so): set-id kept by root (CAP_FSETID); for others
// set-user-id cleared, and set-group-id where the group may execute; file
// capabilities dropped for everyone.
TEST(SafeWriteMetadata, SetIdBitsAndCapabilitiesAreWhatAWriteInPlaceLeaves) {
  const bool root = geteuid() == 0;
  struct Row {
    ChildUser User;
    bool HardLinked;
    bool Capabilities;  // root only: a file with capabilities
  };
  const Row rows[] = {
      {ChildUser::Same, false, false},         {ChildUser::Same, true, false},
      {ChildUser::Unprivileged, false, false}, {ChildUser::Unprivileged, true, false},
      {ChildUser::Same, false, true},          {ChildUser::Same, true, true},
  };
  for (const Row& row : rows) {
    if (row.Capabilities && !root) continue;
    for (const mode_t mode : {04755U, 02755U, 02745U, 06775U, 04600U, 0755U}) {
      for (const std::string& content : {kNew, std::string()}) {
        TempFolder folder(TempFolder::Access::Everyone);
        const std::string path = folder.File("case.tax");
        const std::string reference = folder.File("reference.tax");
        for (const std::string& file : {path, reference}) {
          WriteBytes(file, kOld);
          if (root && row.User == ChildUser::Unprivileged) {
            ASSERT_EQ(chown(file.c_str(), kNobody, kNobody), 0);
          }
          ASSERT_EQ(chmod(file.c_str(), mode), 0);
          if (row.Capabilities && !SetAttribute(file, "security.capability", CapabilityBytes()))
            GTEST_SKIP() << "no file capabilities here";
        }
        if (row.HardLinked) fs::create_hard_link(path, folder.File("link.tax"));
        const ChildOutcome outcome = RunInChild(row.User, 0, [&] {
          // The write in place: the bytes, then the length.
          const int fd = open(reference.c_str(), O_WRONLY);
          const bool written = fd >= 0 &&
                               pwrite(fd, content.data(), content.size(), 0) ==
                                   static_cast<ssize_t>(content.size()) &&
                               ftruncate(fd, static_cast<off_t>(content.size())) == 0;
          if (fd >= 0) close(fd);
          return written && SafeWrite(path, content).Ok;
        });
        if (outcome == ChildOutcome::NotPossible) GTEST_SKIP() << "cannot drop root's privileges";
        const std::string name =
            std::to_string(mode) + (row.HardLinked ? ", in place" : ", replaced") +
            (row.User == ChildUser::Same ? ", same user" : ", unprivileged") +
            (row.Capabilities ? ", capabilities" : "") + (content.empty() ? ", empty" : "");
        ASSERT_EQ(outcome, ChildOutcome::True) << name;
        const FileState after = StateOf(path);
        const FileState expected = StateOf(reference);
        EXPECT_EQ(after.Content, content) << name;
        EXPECT_EQ(after.Mode, expected.Mode) << name;
        EXPECT_EQ(after.Attributes, expected.Attributes) << name;
        EXPECT_EQ(after.Attributes.count("security.capability"), 0u) << name;
      }
    }
  }
}

}  // namespace
}  // namespace kavrel

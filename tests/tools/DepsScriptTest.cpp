// tools/deps.sh, which ./run and ./test call first, run against stand-ins for dpkg-query, id, sudo and apt-get
// that record what they were asked, so that no package is ever installed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr const char* AptLine = "apt-get install -y --no-install-recommends sqlite3 xvfb";

enum class TSudo { Missing, Refuses, Allows };

class DepsScript : public ::testing::Test {
  protected:
    void SetUp() override {
        FDir = fs::temp_directory_path() / ("vmr-deps-" + std::to_string(getpid()));
        fs::remove_all(FDir);
        fs::create_directories(FDir / "bin");
        // Only what the script needs is on its PATH, so a real sudo or apt-get is never reached.
        for (const char* tool : {"bash", "grep", "cat"}) fs::create_symlink(Which(tool), FDir / "bin" / tool);
        Fake("dpkg-query", "case \"$3\" in sqlite3|xvfb) exit 1;; esac\nprintf 'install ok installed'\n");
        Fake("apt-get", "echo \"apt-get $*\" >> \"$LOG\"\n");
    }
    void TearDown() override { fs::remove_all(FDir); }

    static std::string Which(const char* tool) {
        for (const char* dir : {"/usr/bin", "/bin"})
            if (fs::exists(fs::path(dir) / tool)) return (fs::path(dir) / tool).string();
        return tool;
    }
    void Fake(const std::string& name, const std::string& body) {
        const fs::path path = FDir / "bin" / name;
        std::ofstream(path) << "#!" << Which("bash") << "\n" << body;
        fs::permissions(path, fs::perms::owner_all);
    }
    void User(int uid) { Fake("id", "[ \"$1\" = -u ] && echo " + std::to_string(uid) + "\n"); }
    void Sudo(TSudo sudo) {
        fs::remove(FDir / "bin" / "sudo");
        if (sudo == TSudo::Missing) return;
        // Like the real one: without -n it would ask for a password and then refuse.
        const std::string refuse = "echo 'sudo: a password is required' >&2; exit 1";
        Fake("sudo", "echo \"sudo $*\" >> \"$LOG\"\n[ \"$1\" = -n ] || { echo 'user is not in the sudoers file' >&2; "
                     "exit 1; }\nshift\n" +
                         (sudo == TSudo::Refuses ? refuse : std::string("\"$@\"")) + "\n");
    }

    // Runs the script; its output, both streams, and its exit code.
    int Run(std::string& output) {
        const fs::path log = FDir / "log", out = FDir / "out";
        std::ofstream(log).close();
        const std::string command = "env -i PATH='" + (FDir / "bin").string() + "' LOG='" + log.string() + "' '" +
                                    VMR_DEPS_SCRIPT + "' > '" + out.string() + "' 2>&1";
        const int status = std::system(command.c_str());
        output = Read(out);
        FCalls = Read(log);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    static std::string Read(const fs::path& path) {
        std::ifstream in(path);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    fs::path FDir;
    std::string FCalls; // what sudo and apt-get were asked, a line each
};

} // namespace

TEST_F(DepsScript, AUserWhoMayNotUseSudoIsToldTheLineToRunAsRoot) {
    User(1000);
    std::string output;
    for (TSudo sudo : {TSudo::Refuses, TSudo::Missing}) {
        Sudo(sudo);
        EXPECT_EQ(Run(output), 1);
        EXPECT_NE(output.find(AptLine), std::string::npos) << output;
        EXPECT_EQ(output.find("Installing"), std::string::npos) << output;
        EXPECT_EQ(output.find("sudoers"), std::string::npos) << "sudo was asked with a prompt: " << output;
        EXPECT_EQ(FCalls, sudo == TSudo::Refuses ? "sudo -n true\n" : "") << "nothing is installed";
    }
}

TEST_F(DepsScript, InstallsWhatIsMissingThroughSudoOrAsRoot) {
    User(1000);
    Sudo(TSudo::Allows);
    std::string output;
    EXPECT_EQ(Run(output), 0) << output;
    EXPECT_NE(output.find("Installing: sqlite3 xvfb"), std::string::npos) << output;
    EXPECT_EQ(FCalls, "sudo -n true\nsudo -n apt-get update -qq\napt-get update -qq\n"
                      "sudo -n apt-get install -y -qq --no-install-recommends sqlite3 xvfb\n"
                      "apt-get install -y -qq --no-install-recommends sqlite3 xvfb\n");

    User(0);
    EXPECT_EQ(Run(output), 0) << output;
    EXPECT_EQ(FCalls, "apt-get update -qq\napt-get install -y -qq --no-install-recommends sqlite3 xvfb\n")
        << "root needs no sudo";

    // With every package there, nothing is said or run.
    Fake("dpkg-query", "printf 'install ok installed'\n");
    User(1000);
    EXPECT_EQ(Run(output), 0);
    EXPECT_EQ(output, "");
    EXPECT_EQ(FCalls, "");
}

// SPDX-License-Identifier: MIT
// Brennic.exe fed what may be lying around: odd names, odd bytes, huge
// inputs, bad command lines, unwritable targets and many runs at once. Each
// case checks the documented result and that nothing was lost or left.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "hostile_support.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using hostile_support::TimedResult;
using test_support::TempDir;

const std::string kStubDir = TEST_DATA_DIR "/stub";
constexpr std::chrono::seconds kTimeout{120};

const std::string kText =
    "The council voted to plant an orchard in the car park.\n"
    "Residents signed a letter in favour of the orchard.\n"
    "The old apple trees were cut down twenty years ago.\n"
    "Volunteers will plant forty fruit trees in the orchard this spring.\n"
    "Parking will move to the station.\n";

// Runs Brennic.exe in cwd with the stand-in segmenter first on PATH.
TimedResult brennic_in(const fs::path& cwd, const std::vector<std::string>& args,
                       std::vector<std::string> env = {}) {
    std::vector<std::string> argv = {BRENNIC_EXE};
    argv.insert(argv.end(), args.begin(), args.end());
    env.push_back("PATH=" + kStubDir + ":/usr/bin:/bin");
    return hostile_support::run_process(argv, cwd.string(), env, kTimeout);
}
TimedResult brennic(const TempDir& dir, const std::vector<std::string>& args) {
    return brennic_in(dir.path(), args);
}

std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every entry below dir, as paths relative to it.
std::set<std::string> tree(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        names.insert(fs::relative(e.path(), dir).string());
    return names;
}

// Nothing a run makes for itself may outlive it: no sentence file, no
// temporary extract, no stemming scratch file.
void expect_no_leftovers(const fs::path& dir) {
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        EXPECT_FALSE(name.ends_with(".seg")) << e.path();
        EXPECT_FALSE(name.starts_with(".brennic-")) << e.path();
        EXPECT_NE(name, "_stemming_.tmp") << e.path();
        EXPECT_NE(name, "pwned") << "a command ran: " << e.path();
    }
}

// The extract of content under the plain name "plain.txt", for comparison.
std::string reference_extract(const std::string& content, const std::vector<std::string>& args) {
    TempDir dir;
    dir.write("plain.txt", content);
    std::vector<std::string> full = {"plain.txt"};
    full.insert(full.end(), args.begin(), args.end());
    const TimedResult r = brennic(dir, full);
    EXPECT_EQ(r.status, 0) << r.out;
    return dir.read("plain.sum");
}

// ---------------------------------------------------------------- names

TEST(HostileNames, MissingOrUnreadableTextsFailCleanly) {
    struct Case {
        std::string what;
        std::string name;
    };
    for (const Case& c : {Case{"missing", "absent.txt"}, Case{"directory", "folder"},
                          Case{"unreadable", "locked.txt"}}) {
        SCOPED_TRACE(c.what);
        if (c.what == "unreadable" && ::geteuid() == 0) continue;  // root reads it anyway
        TempDir dir;
        dir.write("other.txt", kText);
        if (c.what == "directory") fs::create_directory(dir.path() / c.name);
        if (c.what == "unreadable") {
            dir.write(c.name, kText);
            fs::permissions(dir.path() / c.name, fs::perms::none);
        }
        // A sentence file left from an earlier run is neither read nor removed.
        dir.write(c.name + ".seg", "Stale sentence.\n");
        const std::set<std::string> before = dir.entries();
        const TimedResult r = brennic(dir, {c.name, "0.5"});
        EXPECT_FALSE(r.timed_out);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "\tERROR: can not open " + c.name + ".seg\n");
        EXPECT_EQ(dir.entries(), before);
        EXPECT_EQ(dir.read("other.txt"), kText);
        EXPECT_EQ(dir.read(c.name + ".seg"), "Stale sentence.\n");
    }
}

TEST(HostileNames, ShellCharactersAreJustCharacters) {
    const std::string expected = reference_extract(kText, {"0.5"});
    ASSERT_FALSE(expected.empty());
    struct Case {
        std::string text;
        std::string sum;
    };
    const Case cases[] = {
        {"with space.txt", "with space.sum"},
        {"it's \"quoted\".txt", "it's \"quoted\".sum"},
        {"a;touch pwned;b.txt", "a;touch pwned;b.sum"},
        {"$(touch pwned).txt", "$(touch pwned).sum"},
        {"`touch pwned`.txt", "`touch pwned`.sum"},
        {"|touch pwned&.txt", "|touch pwned&.sum"},
        {"-leading-dash.txt", "-leading-dash.sum"},
        {"--", "--.sum"},
        {" ", " .sum"},
        {"new\nline.txt", "new\nline.sum"},
        {"*.txt", "*.sum"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TempDir dir;
        dir.write(c.text, kText);
        const TimedResult r = brennic(dir, {c.text, "0.5"});
        EXPECT_FALSE(r.timed_out);
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(dir.entries(), (std::set<std::string>{c.text, c.sum}));
        EXPECT_EQ(dir.read(c.sum), expected);
        EXPECT_EQ(dir.read(c.text), kText);
        expect_no_leftovers(dir.path());
    }
}

TEST(HostileNames, QueryWithShellCharactersRunsNothing) {
    TempDir dir;
    dir.write("paper.txt", kText);
    const TimedResult r =
        brennic(dir, {"paper.txt", "$(touch pwned) `touch pwned`; orchard", "0.5"});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(dir.entries(), (std::set<std::string>{"paper.txt", "paper.sum"}));
    EXPECT_EQ(dir.read("paper.txt"), kText);
    expect_no_leftovers(dir.path());
}

TEST(HostileNames, PathOfFourThousandCharacters) {
    TempDir dir;
    // One component is at most 255 bytes, so the length comes from nesting.
    std::string relative;
    for (int i = 0; i < 15; ++i) relative += std::string(250, static_cast<char>('a' + i)) + "/";
    relative += std::string(219, 'z') + "/";
    fs::create_directories(dir.path() / relative);
    const std::string text = relative + "long-paper.txt";
    ASSERT_EQ(text.size(), 3999u);
    {
        std::ofstream out(dir.path() / text, std::ios::binary);
        out << kText;
    }
    const TimedResult r = brennic(dir, {text, "0.5"});
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(read_file(dir.path() / relative / "long-paper.sum"),
              reference_extract(kText, {"0.5"}));
    EXPECT_EQ(read_file(dir.path() / text), kText);
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.path() / relative))
        names.insert(e.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"long-paper.txt", "long-paper.sum"}));
    expect_no_leftovers(dir.path());
}

// -------------------------------------------------------------- content

// Lines of the extract must be lines of the text as the stand-in segmenter
// gave them (NUL bytes dropped, a CR before the line end not part of it).
void expect_lines_of(const std::string& extract, const std::string& text) {
    std::string clean;
    for (char c : text) {
        if (c != '\0') clean.push_back(c);
    }
    std::size_t pos = 0;
    while (pos < extract.size()) {
        const std::size_t eol = extract.find('\n', pos);
        ASSERT_NE(eol, std::string::npos) << "the extract ends without a line end";
        const std::string line = extract.substr(pos, eol - pos);
        EXPECT_FALSE(line.empty());
        EXPECT_NE(clean.find(line), std::string::npos) << line.substr(0, 80);
        pos = eol + 1;
    }
}

std::string repeated(const std::string& unit, std::size_t times) {
    std::string s;
    s.reserve(unit.size() * times);
    for (std::size_t i = 0; i < times; ++i) s += unit;
    return s;
}

std::string one_word_sentences(std::size_t n) {
    static const char* const words[] = {"orchard", "apple",   "council", "tree",     "letter",
                                        "spring",  "parking", "station", "volunteer"};
    std::string s;
    for (std::size_t i = 0; i < n; ++i) {
        s += words[(i * 7 + i / 9) % 9];
        s += ".\n";
    }
    return s;
}

TEST(HostileContent, AnyBytesGiveAnExtractAndLoseNothing) {
    struct Case {
        std::string what;
        std::string content;
        bool empty_extract;
    };
    std::string every_byte;
    for (int c = 0; c < 256; ++c) every_byte.push_back(static_cast<char>(c));
    const Case cases[] = {
        {"empty", "", true},
        {"white space only", " \t\n\r\n\f\v \n\n   \n", false},
        {"punctuation only", "...!?;:,-- ((( ))) \"'\n!!!\n", false},
        {"NUL bytes", std::string("Cats\0 drink\0 milk.\n\0\0\0\nDogs eat.\n", 33), false},
        {"only NUL bytes", std::string(64, '\0'), true},
        {"0xFF bytes", "\xff\xff\xfe apple \xff.\n\xff\xff\xff\n", false},
        {"every byte", every_byte + "\n" + every_byte, false},
        {"10,000-letter word", "A " + std::string(10000, 'x') + "ies word.\n" + kText, false},
        {"10,000 letters of suffixes", repeated("ational", 1500) + "\n", false},
        {"5 MB line without a full stop", repeated("orchard apple tree ", 275000), false},
        {"200,000 one-word sentences", one_word_sentences(200000), false},
        {"UTF-8",
         "Caf\xc3\xa9 na\xc3\xafve r\xc3\xa9sum\xc3\xa9 \xe2\x80\x94 ok.\n\xf0\x9f\x8d\x8e "
         "apple.\n",
         false},
        {"Latin-1", "Caf\xe9 na\xefve r\xe9sum\xe9.\nUn \xe9t\xe9 tr\xe8s chaud \xe0 Paris.\n",
         false},
        {"CR line ends", "Cats drink milk.\r\nDogs drink milk.\r\n\r\nMilk.\r", false},
        {"no final line end", "Cats drink milk.\nDogs drink milk", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"0.5"}, {"orchard apple", "0.5"}, {"-is"}, {"-ak"}}) {
            std::vector<std::string> full = args;
            if (full.front() == "-is" || full.front() == "-ak") {
                full = {args.front(), "paper.txt", "0.9"};
            } else {
                full.insert(full.begin(), "paper.txt");
            }
            SCOPED_TRACE(full.front());
            TempDir dir;
            dir.write("paper.txt", c.content);
            const auto start = std::chrono::steady_clock::now();
            const TimedResult r = brennic(dir, full);
            const auto took = std::chrono::steady_clock::now() - start;
            EXPECT_FALSE(r.timed_out);
            EXPECT_LT(took, std::chrono::seconds(60));
            EXPECT_EQ(r.status, 0) << r.out.substr(0, 200);
            EXPECT_EQ(r.out, "");
            EXPECT_EQ(dir.entries(), (std::set<std::string>{"paper.txt", "paper.sum"}));
            const std::string extract = dir.read("paper.sum");
            if (c.empty_extract) { EXPECT_EQ(extract, ""); }
            if (full.front() != "-is") expect_lines_of(extract, c.content);
            EXPECT_TRUE(dir.read("paper.txt") == c.content);
            expect_no_leftovers(dir.path());
        }
    }
}

// With the real segmenter beside the executable, hostile bytes still end in
// an extract or in a clean error, never in a crash, a hang or a leftover.
TEST(HostileContent, RealSegmenterNeverCrashes) {
    const std::string texts[] = {"",
                                 std::string(100, '\0'),
                                 "\xff\xfe\xfd.\n\x80\x81",
                                 "Dr. e.g. U.S.A. ... ?!?!" + std::string(3000, '.'),
                                 "word " + std::string(20000, 'a'),
                                 kText};
    for (const std::string& text : texts) {
        TempDir dir;
        dir.write("paper.txt", text);
        const TimedResult r =
            hostile_support::run_process({BRENNIC_EXE, "paper.txt", "0.5"}, dir.path().string(),
                                         {"PATH=/usr/bin:/bin"}, kTimeout);
        EXPECT_FALSE(r.timed_out);
        EXPECT_TRUE(r.status == 0 ||
                    (r.status == 1 && r.out == "\tERROR: can not open paper.txt.seg\n"))
            << r.status << " " << r.out;
        EXPECT_TRUE(dir.read("paper.txt") == text);
        expect_no_leftovers(dir.path());
        std::set<std::string> allowed = {"paper.txt", "paper.sum"};
        for (const std::string& name : dir.entries()) EXPECT_TRUE(allowed.contains(name)) << name;
    }
}

// ------------------------------------------------------------ arguments

TEST(HostileArguments, MalformedCommandLinesPrintTheUsage) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"paper.txt"},
        {"-n", "paper.txt", "0.5"},
        {"-n0", "paper.txt", "0.5"},
        {"-n-1", "paper.txt", "0.5"},
        {"-n", "paper.txt", "other.txt", "0.5"},
        {"-n5", "paper.txt", "other.txt", "0.5"},
        {"-n99999999999", "paper.txt", "0.5"},
        {"-nabc", "paper.txt", "0.5"},
        {"-is", "paper.txt"},
        {"-is", "-ak", "paper.txt"},
        {"-is", "-ak", "-n2", "paper.txt", "other.txt"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(testing::PrintToString(args));
        TempDir dir;
        dir.write("paper.txt", kText);
        dir.write("other.txt", kText);
        const TimedResult r = brennic(dir, args);
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(r.out.starts_with("\nExecuting Brennic")) << r.out;
        EXPECT_EQ(dir.entries(), (std::set<std::string>{"paper.txt", "other.txt"}));
        expect_no_leftovers(dir.path());
    }
}

TEST(HostileArguments, SwitchesInTheWrongOrderAreTakenAsTexts) {
    TempDir dir;
    dir.write("paper.txt", kText);
    // After "-ak", "-is" is the text and "paper.txt" the query.
    const TimedResult r = brennic(dir, {"-ak", "-is", "paper.txt", "0.5"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "\tERROR: can not open -is.seg\n");
    EXPECT_EQ(dir.entries(), (std::set<std::string>{"paper.txt"}));
    EXPECT_EQ(dir.read("paper.txt"), kText);
}

TEST(HostileArguments, OddRatesActLikeTheirValues) {
    struct Case {
        std::string rate;
        std::string same_as;
    };
    const Case cases[] = {
        {"abc", "0"},
        {"nan", "0"},
        {"-nan", "0"},
        {"", "0"},
        {"inf", "100000000"},
        {"1e12", "100000000"},
        {"99999999999", "100000000"},
        {"1e39", "100000000"},
        {"-inf", "-1"},
        {"-1e12", "-1"},
        {"0.5abc", "0.5"},
        {"1e-50", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        TempDir dir;
        dir.write("paper.txt", kText);
        const TimedResult r = brennic(dir, {"paper.txt", c.rate});
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(dir.read("paper.sum"), reference_extract(kText, {c.same_as}));
        EXPECT_EQ(dir.read("paper.txt"), kText);
        expect_no_leftovers(dir.path());
    }
    // A negative rate keeps only the vell sentence: one line.
    const std::string only_vell = reference_extract(kText, {"-1"});
    EXPECT_EQ(std::count(only_vell.begin(), only_vell.end(), '\n'), 1);
}

// --------------------------------------------------------------- output

TEST(HostileOutput, SumPathIsADirectory) {
    TempDir dir;
    dir.write("paper.txt", kText);
    fs::create_directory(dir.path() / "paper.sum");
    dir.write("paper.sum/keep", "mine");
    const TimedResult r = brennic(dir, {"paper.txt", "0.5"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "\tERROR: can not open paper.sum\n");
    EXPECT_TRUE(fs::is_directory(dir.path() / "paper.sum"));
    EXPECT_EQ(dir.read("paper.sum/keep"), "mine");
    EXPECT_EQ(dir.entries(), (std::set<std::string>{"paper.txt", "paper.sum"}));
    EXPECT_EQ(dir.read("paper.txt"), kText);
    expect_no_leftovers(dir.path());
}

TEST(HostileOutput, TargetFolderNotWritable) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    TempDir dir;
    fs::create_directory(dir.path() / "ro");
    {
        std::ofstream(dir.path() / "ro/paper.txt") << kText;
        std::ofstream(dir.path() / "ro/paper.sum") << "earlier extract\n";
    }
    fs::permissions(dir.path() / "ro", fs::perms::owner_read | fs::perms::owner_exec);
    const TimedResult r = brennic(dir, {"ro/paper.txt", "0.5"});
    fs::permissions(dir.path() / "ro", fs::perms::owner_all);
    EXPECT_EQ(r.status, 1);
    // The extract is the only thing written there.
    EXPECT_EQ(r.out, "\tERROR: can not open ro/paper.sum\n");
    EXPECT_EQ(read_file(dir.path() / "ro/paper.sum"), "earlier extract\n");
    EXPECT_EQ(read_file(dir.path() / "ro/paper.txt"), kText);
    EXPECT_EQ(tree(dir.path()), (std::set<std::string>{"ro", "ro/paper.txt", "ro/paper.sum"}));
}

// A full disk, on a small tmpfs in a private mount namespace: a segmenter
// that fills the disk after writing its sentence file (in the run's private
// directory, elsewhere) leaves no room for the extract.
TEST(HostileOutput, DiskFullKeepsTheEarlierExtract) {
    TempDir dir;
    fs::create_directory(dir.path() / "mnt");
    fs::create_directory(dir.path() / "bin");
    const std::string filler = (dir.path() / "bin" / "TALVEN_En.exe").string();
    {
        std::ofstream out(filler);
        // The segmenter runs elsewhere: the filler goes to the folder of the extract.
        out << "#!/bin/sh\ncp -- \"$1\" \"$1.seg\"\ncat /dev/zero > '"
            << (dir.path() / "mnt").string() << "/filler' 2>/dev/null\nexit 0\n";
    }
    fs::permissions(filler, fs::perms::owner_all);
    dir.write("paper.txt", kText);
    const std::string script =
        "mount -t tmpfs -o size=64k tmpfs mnt 2>/dev/null || exit 77\n"
        "cp paper.txt mnt/ && printf 'earlier extract\\n' > mnt/paper.sum || exit 78\n"
        "cd mnt\n"
        "PATH=\"$1:/usr/bin:/bin\" \"$2\" paper.txt 0.5\n"
        "echo \"status=$?\"\n"
        "rm -f filler\n"
        "echo '--sum'; cat paper.sum\n"
        "echo '--entries'; ls -A\n"
        "cmp -s paper.txt ../paper.txt && echo same-text\n";
    const TimedResult r =
        hostile_support::run_process({"/usr/bin/unshare", "-rm", "/bin/sh", "-c", script, "sh",
                                      (dir.path() / "bin").string(), BRENNIC_EXE},
                                     dir.path().string(), {}, kTimeout);
    if (r.status != 0 || r.out.empty()) {
        GTEST_SKIP() << "no private tmpfs here (status " << r.status << "): " << r.err;
    }
    EXPECT_EQ(r.out,
              "\tERROR: can not open paper.sum\n"
              "status=1\n"
              "--sum\nearlier extract\n"
              "--entries\npaper.sum\npaper.txt\n"
              "same-text\n");
}

// ------------------------------------------------------------ leftovers

TEST(HostileLeftovers, FailedRunsOfSeveralTextsLeaveNothing) {
    TempDir dir;
    dir.write("a.txt", kText);
    dir.write("c.txt", kText);
    // The second of three texts is missing: the first's sentence file must
    // not survive the failure.
    const TimedResult r = brennic(dir, {"-n3", "a.txt", "b.txt", "c.txt", "0.5"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "\tERROR: can not open b.txt.seg\n");
    EXPECT_EQ(dir.entries(), (std::set<std::string>{"a.txt", "c.txt"}));
    EXPECT_EQ(dir.read("a.txt"), kText);
    expect_no_leftovers(dir.path());
}

// ---------------------------------------------------------- concurrency

std::string numbered_text(int n) {
    std::string s;
    for (int i = 0; i <= n % 5 + 2; ++i) {
        s += "Line " + std::to_string(i) + " of text " + std::to_string(n) + " is about ";
        s += (i + n) % 2 ? "the orchard and the apple trees.\n" : "the council and its letter.\n";
    }
    return s;
}

TEST(HostileConcurrency, ManyRunsInOneFolderGiveTheSequentialExtracts) {
    constexpr int kDifferent = 16;
    constexpr int kCopies = 8;
    std::map<std::string, std::string> texts;  // name -> content
    for (int i = 0; i < kDifferent; ++i)
        texts["text" + std::to_string(i) + ".txt"] = numbered_text(i);
    for (int i = 0; i < kCopies; ++i) texts["copy" + std::to_string(i) + ".txt"] = kText;

    std::map<std::string, std::string> sequential;
    for (const auto& [name, content] : texts) {
        TempDir alone;
        alone.write(name, content);
        ASSERT_EQ(brennic(alone, {name, "0.5"}).status, 0);
        sequential[name] = alone.read(name.substr(0, name.size() - 4) + ".sum");
    }

    for (const bool same_text : {false, true}) {
        SCOPED_TRACE(same_text ? "copies of one text" : "different texts");
        TempDir dir;
        std::vector<std::string> names;
        for (const auto& [name, content] : texts) {
            if (name.starts_with("copy") != same_text) continue;
            dir.write(name, content);
            names.push_back(name);
        }
        std::vector<TimedResult> results(names.size());
        std::vector<std::thread> runs;
        for (std::size_t i = 0; i < names.size(); ++i)
            runs.emplace_back([&, i] { results[i] = brennic(dir, {names[i], "0.5"}); });
        for (std::thread& t : runs) t.join();

        std::set<std::string> expected_entries;
        for (std::size_t i = 0; i < names.size(); ++i) {
            SCOPED_TRACE(names[i]);
            const std::string sum = names[i].substr(0, names[i].size() - 4) + ".sum";
            EXPECT_EQ(results[i].status, 0) << results[i].out;
            EXPECT_EQ(dir.read(sum), sequential[names[i]]);
            EXPECT_EQ(dir.read(names[i]), texts[names[i]]);
            expected_entries.insert(names[i]);
            expected_entries.insert(sum);
        }
        EXPECT_EQ(dir.entries(), expected_entries);
        expect_no_leftovers(dir.path());
    }
}

// Runs on the same text at once, alone or sharing it with another text
// through "-n2", all succeed with the extracts that they give one at a time.
TEST(HostileConcurrency, SameTextAtOnceGivesTheSequentialExtracts) {
    constexpr int kRuns = 16;
    constexpr int kRounds = 5;
    // Run i summarizes paper.txt alone (i even) or with text<i>.txt.
    auto args_of = [](int i) {
        const std::string other = "text" + std::to_string(i) + ".txt";
        return i % 2 == 0 ? std::vector<std::string>{"paper.txt", "0.5"}
                          : std::vector<std::string>{"-n2", "paper.txt", other, "0.5"};
    };
    auto sum_of = [](int i) {
        return i % 2 == 0 ? std::string("paper.sum") : "multidoc-text" + std::to_string(i) + ".sum";
    };
    auto fill = [](const TempDir& dir) {
        dir.write("paper.txt", kText);
        for (int i = 1; i < kRuns; i += 2)
            dir.write("text" + std::to_string(i) + ".txt", numbered_text(i));
    };
    std::vector<std::string> sequential(kRuns);
    {
        TempDir alone;
        fill(alone);
        for (int i = 0; i < kRuns; ++i) {
            ASSERT_EQ(brennic(alone, args_of(i)).status, 0);
            sequential[i] = alone.read(sum_of(i));
        }
    }
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        TempDir dir;
        fill(dir);
        std::vector<TimedResult> results(kRuns);
        std::vector<std::thread> runs;
        for (int i = 0; i < kRuns; ++i)
            runs.emplace_back([&, i] { results[i] = brennic(dir, args_of(i)); });
        for (std::thread& t : runs) t.join();
        for (int i = 0; i < kRuns; ++i) {
            SCOPED_TRACE(testing::PrintToString(args_of(i)));
            EXPECT_EQ(results[i].status, 0) << results[i].out;
            EXPECT_EQ(dir.read(sum_of(i)), sequential[i]);
        }
        EXPECT_EQ(dir.read("paper.txt"), kText);
        expect_no_leftovers(dir.path());
    }
}

// ---------------------------------------------------------------- hand-off
//
// The segmenter runs on a link to the text in a private directory under
// $TMPDIR; these runs point TMPDIR at a directory of the test's own, which
// must be empty again afterwards.

// Writes an executable shell script.
void write_script(const fs::path& path, const std::string& body) {
    std::ofstream(path) << "#!/bin/sh\n" << body;
    fs::permissions(path, fs::perms::owner_all);
}

// Runs Brennic.exe in cwd with segmenters from segmenter_dir first on PATH
// and TMPDIR set to tmpdir, through wrapper when one is given.
TimedResult brennic_with(const fs::path& cwd, const std::vector<std::string>& args,
                         const std::string& segmenter_dir, const fs::path& tmpdir,
                         const std::function<void(pid_t)>& started = {},
                         const std::vector<std::string>& wrapper = {}) {
    std::vector<std::string> argv = wrapper;
    argv.push_back(BRENNIC_EXE);
    argv.insert(argv.end(), args.begin(), args.end());
    return test_support::run_process(
        argv, cwd.string(),
        {"PATH=" + segmenter_dir + ":/usr/bin:/bin", "TMPDIR=" + tmpdir.string()}, kTimeout,
        started);
}

// True when a file whose name holds part is anywhere below dir.
bool holds_file(const fs::path& dir, const std::string& part) {
    std::error_code ec;
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().filename().string().find(part) != std::string::npos) return true;
    }
    return false;
}

const std::string kRealSegmenterDir = fs::path(TALVEN_EXE).parent_path().string();
const std::string kCorpusScript =
    (fs::path(TEST_DATA_DIR).parent_path().parent_path() / "scripts" / "summarize-corpus").string();

TEST(HostileHandOff, FilesBesideTheTextAreNeitherReadNorTouched) {
    struct Case {
        std::string what;
        std::map<std::string, std::string> texts;
        std::vector<std::string> args;
        std::string sum;
        std::string planted;  // how report.txt.seg is planted: "file", "link" or not
    };
    const Case cases[] = {
        {"report.txt.seg planted as a file",
         {{"report.txt", kText}},
         {"report.txt", "0.5"},
         "report.sum",
         "file"},
        {"report.txt.seg planted as a link to a secret",
         {{"report.txt", kText}},
         {"report.txt", "0.5"},
         "report.sum",
         "link"},
        {"a text chapter.seg beside a text chapter",
         {{"chapter", kText}, {"chapter.seg", numbered_text(3)}},
         {"-n2", "chapter", "chapter.seg", "0.5"},
         "multidoc-chapter.sum",
         ""},
    };
    const std::string secret = "-----BEGIN PRIVATE KEY-----\nnot for other eyes\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir reference;
        for (const auto& [name, content] : c.texts) reference.write(name, content);
        ASSERT_EQ(brennic(reference, c.args).status, 0);

        TempDir dir;
        TempDir tmp;
        for (const auto& [name, content] : c.texts) dir.write(name, content);
        dir.write("secret", secret);
        fs::permissions(dir.path() / "secret", fs::perms::owner_read);
        if (c.planted == "file") dir.write("report.txt.seg", "Planted sentence.\n");
        if (c.planted == "link") fs::create_symlink("secret", dir.path() / "report.txt.seg");
        std::set<std::string> expected = dir.entries();
        expected.insert(c.sum);

        const TimedResult r = brennic_with(dir.path(), c.args, kStubDir, tmp.path());
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_EQ(dir.read(c.sum), reference.read(c.sum));
        EXPECT_EQ(dir.entries(), expected);
        for (const auto& [name, content] : c.texts) EXPECT_EQ(dir.read(name), content) << name;
        if (c.planted == "file") {
            EXPECT_EQ(dir.read("report.txt.seg"), "Planted sentence.\n");
        } else if (c.planted == "link") {
            EXPECT_EQ(fs::read_symlink(dir.path() / "report.txt.seg"), "secret");
        }
        EXPECT_EQ(dir.read("secret"), secret);
        EXPECT_TRUE(fs::is_empty(tmp.path()));
    }
}

TEST(HostileHandOff, FailuresKeepTheEarlierExtract) {
    struct Case {
        std::string what;
        std::string segmenter;  // script body; empty for the stand-in
        std::string tmpdir;     // below the test's TMPDIR; empty for itself
        std::string out;        // "@" stands for the TMPDIR used
        std::string err;        // part of standard error
    };
    const std::string seg_error = "\tERROR: can not open paper.txt.seg\n";
    const Case cases[] = {
        {"writes its file, then exits 3",
         "cp -- \"$1\" \"$1.seg\"\necho 'stand-in: out of disk' >&2\nexit 3\n", "", seg_error,
         "stand-in: out of disk"},
        {"writes its file, then exits 3, with SIGCHLD ignored by the caller",
         "cp -- \"$1\" \"$1.seg\"\nexit 3\n", "", seg_error, ""},
        {"writes its file, then kills itself", "cp -- \"$1\" \"$1.seg\"\nkill -KILL $$\n", "",
         seg_error, ""},
        {"leaves a link instead of a file", "ln -s -- \"$(readlink \"$1\")\" \"$1.seg\"\n", "",
         seg_error, ""},
        {"TMPDIR missing", "", "missing",
         "\tERROR: can not create a private directory in @ (TMPDIR): No such file or directory\n",
         ""},
        {"TMPDIR a file", "", "file",
         "\tERROR: can not create a private directory in @ (TMPDIR): Not a directory\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        TempDir tmp;
        TempDir bin;
        if (!c.segmenter.empty()) write_script(bin.path() / "TALVEN_En.exe", c.segmenter);
        if (c.tmpdir == "file") tmp.write("file", "");
        const fs::path tmpdir = c.tmpdir.empty() ? tmp.path() : tmp.path() / c.tmpdir;
        dir.write("paper.txt", kText);
        dir.write("paper.txt.seg", "Stale sentence.\n");
        dir.write("paper.sum", "earlier extract\n");
        const std::set<std::string> before = dir.entries();

        const std::vector<std::string> wrapper =
            c.what.ends_with("SIGCHLD ignored by the caller")
                ? std::vector<std::string>{"/bin/bash", "-c", "trap '' CHLD; exec \"$@\"", "sh"}
                : std::vector<std::string>{};
        const TimedResult r =
            brennic_with(dir.path(), {"paper.txt", "0.5"},
                         c.segmenter.empty() ? kStubDir : bin.path().string(), tmpdir, {}, wrapper);
        std::string out = c.out;
        if (const std::size_t at = out.find('@'); at != std::string::npos)
            out.replace(at, 1, tmpdir.string());
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, out);
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
        EXPECT_EQ(dir.entries(), before);
        EXPECT_EQ(dir.read("paper.sum"), "earlier extract\n");
        EXPECT_EQ(dir.read("paper.txt.seg"), "Stale sentence.\n");
        EXPECT_EQ(dir.read("paper.txt"), kText);
        for (const std::string& name : tmp.entries()) EXPECT_EQ(name, "file");
    }
}

TEST(HostileHandOff, AnExtractNeverReplacesAText) {
    struct Case {
        std::vector<std::string> args;
        std::string out;
    };
    const Case cases[] = {
        {{"draft.sum", "0.5"}, "\tERROR: the extract draft.sum would replace the text draft.sum\n"},
        {{"-n2", "multidoc-b.sum", "b.txt", "0.5"},
         "\tERROR: the extract multidoc-b.sum would replace the text multidoc-b.sum\n"},
        // paper.sum is a second name of paper.txt.
        {{"paper.txt", "0.5"}, "\tERROR: the extract paper.sum would replace the text paper.txt\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front());
        TempDir dir;
        TempDir tmp;
        for (const char* name : {"draft.sum", "multidoc-b.sum", "b.txt", "paper.txt"})
            dir.write(name, kText);
        fs::create_hard_link(dir.path() / "paper.txt", dir.path() / "paper.sum");
        const std::set<std::string> before = dir.entries();
        const TimedResult r = brennic_with(dir.path(), c.args, kStubDir, tmp.path());
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(dir.entries(), before);
        for (const std::string& name : before) EXPECT_EQ(dir.read(name), kText) << name;
        EXPECT_TRUE(fs::is_empty(tmp.path()));  // no text was read
    }
}

// Signals that dump core by default must not leave a core file either.
const std::vector<std::string> kNoCoreFiles = {"/bin/sh", "-c", "ulimit -c 0; exec \"$@\"", "sh"};

// A signal ends a run, or the segmenter alone, wherever it is: it dies by
// that signal and leaves nothing (no private directory, sentence file or
// temporary file), and the earlier extract is intact.
TEST(HostileHandOff, InterruptedRunsLeaveNothing) {
    struct Case {
        std::string what;
        std::string segmenter;  // a stand-in that signals Brennic.exe; empty: the real one
        int signal;
        std::string when;  // with the real segmenter: the file whose appearance triggers the signal
    };
    const Case cases[] = {
        {"SIGTERM while the segmenter runs", "kill -TERM $PPID\n", SIGTERM, ""},
        {"SIGINT after the segmenter wrote its file", "cp -- \"$1\" \"$1.seg\"\nkill -INT $PPID\n",
         SIGINT, ""},
        {"SIGHUP while the segmenter's own child runs", "kill -HUP $PPID\nsleep 600\n", SIGHUP, ""},
        {"SIGTERM once the private directory is there", "", SIGTERM, "brennic-"},
        {"SIGTERM once the sentence file is there", "", SIGTERM, ".seg"},
        {"SIGTERM to the segmenter alone, while it writes", "", SIGTERM, ".tmp"},
        {"SIGQUIT while the segmenter runs", "kill -QUIT $PPID\n", SIGQUIT, ""},
        {"SIGUSR1 while the segmenter runs", "kill -USR1 $PPID\n", SIGUSR1, ""},
        {"SIGUSR2 while the segmenter runs", "kill -USR2 $PPID\n", SIGUSR2, ""},
        {"SIGALRM while the segmenter runs", "kill -ALRM $PPID\n", SIGALRM, ""},
        {"SIGPIPE while the segmenter runs", "kill -PIPE $PPID\n", SIGPIPE, ""},
        {"SIGXCPU while the segmenter runs", "kill -XCPU $PPID\n", SIGXCPU, ""},
        {"SIGXFSZ while the segmenter runs", "kill -XFSZ $PPID\n", SIGXFSZ, ""},
        {"SIGVTALRM while the segmenter runs", "kill -VTALRM $PPID\n", SIGVTALRM, ""},
        {"SIGPROF while the segmenter's own child runs", "kill -PROF $PPID\nsleep 600\n", SIGPROF,
         ""},
        {"SIGQUIT once the sentence file is there", "", SIGQUIT, ".seg"},
    };
    // Large enough that the run is still busy when the signal comes.
    std::string big;
    for (int i = 0; big.size() < (32u << 20); ++i) big += numbered_text(i) + "\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        TempDir tmp;
        TempDir bin;
        dir.write("paper.txt", c.segmenter.empty() ? big : kText);
        dir.write("paper.sum", "earlier extract\n");
        // A stand-in that signals Brennic.exe waits to be stopped with it.
        if (!c.segmenter.empty())
            write_script(bin.path() / "TALVEN_En.exe", c.segmenter + "exec sleep 600\n");
        const bool segmenter_alone = c.when == ".tmp";
        // Where the trigger file appears: the text's directory for the
        // segmenter alone, else the private directory in TMPDIR.
        const fs::path watched = segmenter_alone ? dir.path() : tmp.path();

        std::atomic<pid_t> pid{0};
        TimedResult r;
        std::thread run([&] {
            auto started = [&](pid_t p) { pid = p; };
            r = segmenter_alone
                    ? test_support::run_process({TALVEN_EXE, "paper.txt"}, dir.path().string(), {},
                                                kTimeout, started)
                    : brennic_with(dir.path(), {"paper.txt", "0.5"},
                                   c.segmenter.empty() ? kRealSegmenterDir : bin.path().string(),
                                   tmp.path(), started, kNoCoreFiles);
        });
        if (!c.when.empty()) {
            // Wait for the trigger, then send the signal; a run that ends
            // first fails the case.
            bool seen = false;
            while (!(seen = holds_file(watched, c.when)) && (pid == 0 || ::kill(pid, 0) == 0))
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            while (seen && pid == 0) std::this_thread::yield();
            if (seen) ::kill(pid, c.signal);
        }
        run.join();
        EXPECT_FALSE(r.timed_out);
        EXPECT_EQ(r.signal, c.signal) << r.status << r.out << r.err;
        EXPECT_EQ(dir.entries(), (std::set<std::string>{"paper.txt", "paper.sum"}));
        EXPECT_EQ(dir.read("paper.sum"), "earlier extract\n");
        EXPECT_TRUE(fs::is_empty(tmp.path()));
    }
}

// Out of memory (under a limit of the address space, as "ulimit -v" sets
// it), each program says so in one line and ends with status 1, and nothing
// is left behind. The limit is below the size of the text, which both
// programs hold whole, so each of them fails however little else it needs,
// and above the 48 MB the programs map at their start (Unicode's data alone
// is 30 MB).
TEST(HostileHandOff, OutOfMemoryLeavesNothing) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit allows";
#endif
    struct Case {
        std::string what;
        std::vector<std::string> command;  // run in the text's directory
        std::string segmenter_dir;
        std::string out;
        std::string err;  // standard error, exactly
    };
    const std::string seg_error = "\tERROR: can not open paper.txt.seg\n";
    const std::string talven_oom = "TALVEN_En.exe: out of memory\n";
    const Case cases[] = {
        {"Brennic.exe reading a large text",
         {BRENNIC_EXE, "paper.txt", "0.5"},
         kStubDir,
         "\tERROR: out of memory!\n",
         ""},
        {"the segmenter on a large text",
         {BRENNIC_EXE, "paper.txt", "0.5"},
         kRealSegmenterDir,
         seg_error,
         talven_oom},
        {"a link to /dev/zero, refused before the segmenter runs",
         {BRENNIC_EXE, "zero", "0.5"},
         kRealSegmenterDir,
         "\tERROR: can not open zero: not a regular file (a character device)\n",
         ""},
        {"the segmenter alone on /dev/zero",
         {TALVEN_EXE, "zero"},
         kRealSegmenterDir,
         "",
         talven_oom},
    };
    std::string big;
    for (int i = 0; big.size() < (64u << 20); ++i) big += numbered_text(i) + "\n";
    TempDir dir;
    dir.write("paper.txt", big);
    fs::create_symlink("/dev/zero", dir.path() / "zero");
    const std::set<std::string> before = dir.entries();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir tmp;
        std::vector<std::string> argv = {"/bin/sh", "-c", "ulimit -v 57344 && exec \"$@\"", "sh"};
        argv.insert(argv.end(), c.command.begin(), c.command.end());
        const TimedResult r = test_support::run_process(
            argv, dir.path().string(),
            {"PATH=" + c.segmenter_dir + ":/usr/bin:/bin", "TMPDIR=" + tmp.path().string()},
            kTimeout);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(dir.entries(), before);
        EXPECT_TRUE(fs::is_empty(tmp.path()));
    }
}

// -------------------------------------------------------------- limits

TEST(HostileLimits, TheRunnerStopsAHungProcess) {
    TempDir dir;
    const auto start = std::chrono::steady_clock::now();
    const TimedResult r = hostile_support::run_process({"/bin/sleep", "30"}, dir.path().string(),
                                                       {}, std::chrono::milliseconds(300));
    EXPECT_TRUE(r.timed_out);
    EXPECT_EQ(r.status, -1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

// ------------------------------------------------------- hostile set-ups

// What a hostile second user, a careless script or an unlucky user may set
// up, each followed through the real programs. A row is a shell script run
// in a fresh folder holding the text a.txt, with $B Brennic.exe, $BB
// brennic-batch, $T TALVEN_En.exe, $SC summarize-corpus and $AS the words that run a command
// as a second user; standard error goes with standard output. The script's
// output is compared whole, and $TMPDIR must be empty afterwards.
TEST(HostileSetUps, EachEndsSoundly) {
    struct Row {
        std::string what;
        std::string script;
        std::string expected;
        bool needs_other_user = false;
    };
    const std::string long_name(250, 'n');
    const Row rows[] = {
        {"TMPDIR writable by all without the sticky bit is refused; with it the run goes on",
         "mkdir open sticky; chmod 0777 open; chmod 1777 sticky\n"
         "TMPDIR=open \"$B\" a.txt 0.7; echo \"status=$?\"; ls -A open\n"
         "TMPDIR=$PWD/sticky \"$B\" a.txt 0.7; echo \"status=$?\"; ls -A sticky\n",
         "\tERROR: the temporary folder open (TMPDIR) is writable by other users without the "
         "sticky bit\nstatus=1\nstatus=0\n"},
        {"a link planted in a shared folder to a private file gives private outputs",
         "chmod 755 .; cp a.txt private.txt; chmod 600 private.txt\n"
         "mkdir shared; chmod 1777 shared; ln -s ../private.txt shared/notes.txt; cd shared\n"
         "\"$B\" notes.txt 0.7; stat -c '%a %n' notes.sum\n"
         "\"$BB\" --sum --html notes.txt; stat -c '%a %n' notes.sum notes.html\n"
         "$AS cat notes.sum notes.html >/dev/null 2>&1 || echo 'the other user reads nothing'\n",
         "600 notes.sum\n600 notes.sum\n600 notes.html\nthe other user reads nothing\n", true},
        {"outputs are never wider than the umask",
         "chmod 666 a.txt; umask 027; \"$B\" a.txt 0.7; stat -c '%a %n' a.sum\n"
         "rm a.sum; \"$BB\" --sum --html a.txt; stat -c '%a %n' a.sum a.html\n",
         "640 a.sum\n640 a.sum\n640 a.html\n"},
        {"a FIFO among the texts fails with a reason and hangs nothing; a pipe is read",
         "mkfifo f.txt; \"$B\" f.txt 0.7; echo \"status=$?\"\n"
         "\"$BB\" --sum a.txt f.txt; echo \"status=$?\"; ls\n"
         "printf '%s\\n' f.txt a.txt | \"$BB\" --sum --files-from -; echo \"status=$?\"\n"
         "cat a.txt | \"$BB\" -c /dev/stdin | cmp -s - a.sum && echo 'the pipe gave the extract'\n"
         "mkdir c; cp a.txt c/; mkfifo c/g.txt; \"$SC\" -B \"$BB\" c; echo \"status=$?\"; ls c\n",
         "\tERROR: can not open f.txt: not a regular file (a FIFO)\nstatus=1\n"
         "brennic-batch: f.txt: not a regular file (a FIFO)\n"
         "brennic-batch: 1 of 2 texts failed\nstatus=1\na.sum\na.txt\nf.txt\n"
         "brennic-batch: f.txt: not a regular file (a FIFO)\n"
         "brennic-batch: 1 of 2 texts failed\nstatus=1\nthe pipe gave the extract\n"
         "status=0\na.sum\na.txt\ng.txt\n"},
        {"a failure log planted as a link is replaced, its target untouched",
         "printf 'secret\\n' > victim; ln -s victim summarize-corpus.failed\n"
         "mkdir c; cp a.txt c/; \"$SC\" -B \"$BB\" c; echo \"status=$?\"; cat victim\n"
         "[ -L summarize-corpus.failed ] || echo 'the link was replaced'\n",
         "status=0\nsecret\nthe link was replaced\n"},
        {"a failure list that is a text or an output is refused before anything is written",
         "cp a.txt report.txt; cp a.txt other.txt; printf 'old\\n' > other.sum\n"
         "\"$BB\" --sum --failed report.txt report.txt other.txt; echo \"status=$?\"\n"
         "cmp -s a.txt report.txt && echo 'the text is intact'\n"
         "\"$BB\" --sum --failed other.sum other.txt; echo \"status=$?\"; cat other.sum\n",
         "brennic-batch: can not write the failure list report.txt: it is the text report.txt\n"
         "status=2\nthe text is intact\n"
         "brennic-batch: can not write the failure list other.sum: it would be written for "
         "other.txt too\nstatus=2\nold\n"},
        {"a failure list or an output that is a FIFO or a device is written in place",
         "mkfifo list; cat list > got & \"$BB\" --sum --failed list a.txt none.txt 2>/dev/null\n"
         "wait; cat got; [ -p list ] && echo 'the list is still a FIFO'\n"
         "ln -s /dev/null sink; \"$BB\" --sum --failed sink none.txt 2>/dev/null\n"
         "[ -L sink ] && [ -c /dev/null ] && echo 'the link and the device are kept'\n"
         "cp a.txt b.txt; mkfifo b.sum; cat b.sum > extract & \"$BB\" --sum b.txt; wait\n"
         "[ -p b.sum ] && [ -s extract ] && echo 'the extract went through the FIFO'\n",
         "none.txt\nthe list is still a FIFO\nthe link and the device are kept\n"
         "the extract went through the FIFO\n"},
        {"the dump never replaces a text named debug.txt",
         "cp a.txt debug.txt; BRENNIC_DEBUG=1 \"$B\" debug.txt 0.7; echo \"status=$?\"\n"
         "cmp -s a.txt debug.txt && echo 'the text is intact'\n",
         "\tERROR: the dump debug.txt would replace the text debug.txt\nstatus=1\n"
         "the text is intact\n"},
        {"a segmenter leaving nested folders and a child behind: both are cleaned up",
         "mkdir bin; cat > bin/TALVEN_En.exe <<EOF\n#!/bin/sh\ncp -- \"\\$1\" \"\\$1.seg\"\n"
         "mkdir -p deep/er/est && touch deep/er/est/f deep/g\n"
         "sleep 600 >/dev/null 2>&1 &\necho \\$! > $PWD/child\nEOF\n"
         "chmod +x bin/TALVEN_En.exe; PATH=$PWD/bin:$PATH \"$B\" a.txt 0.7; echo \"status=$?\"\n"
         "state=$(cut -d' ' -f3 /proc/\"$(cat child)\"/stat 2>/dev/null)\n"
         "case $state in '' | Z) ;; *) echo 'the child lives on' ;; esac; rm child\n",
         "status=0\n"},
        {"a name of 254 bytes works in both programs",
         "n=" + long_name +
             ".txt; cp a.txt $n; \"$B\" $n 0.7; echo \"status=$?\"\n"
             "cmp -s " +
             long_name + ".sum a.txt || echo 'an extract'; rm " + long_name +
             ".sum; \"$BB\" --sum $n; echo \"status=$?\"; ls " + long_name +
             ".sum >/dev/null && echo "
             "again\n",
         "status=0\nan extract\nstatus=0\nagain\n"},
        {"a failed write to standard output is reported",
         "\"$BB\" -c a.txt > /dev/full; echo \"status=$?\"\n"
         "\"$BB\" -c a.txt >&-; echo \"status=$?\"\n"
         "\"$B\" missing.txt 0.7 > /dev/full; echo \"status=$?\"\n",
         "brennic-batch: standard output: No space left on device\nstatus=1\n"
         "brennic-batch: standard output: Bad file descriptor\nstatus=1\n"
         "Brennic.exe: cannot open missing.txt: No such file or directory\n"
         "Brennic.exe: standard output: No space left on device\nstatus=1\n"},
        {"a page that can not be written keeps the earlier extract beside the earlier page",
         "printf 'old\\n' > a.sum; printf 'old page\\n' > a.html\n"
         "(trap '' XFSZ; exec prlimit --fsize=2048 \"$BB\" --sum --format html a.txt)\n"
         "echo \"status=$?\"; cat a.sum a.html\n",
         "brennic-batch: a.txt: can not write a.html: File too large\nstatus=1\nold\nold page\n"},
        {"a JSON file is made as it is written: the same as on standard output, or nothing",
         "\"$BB\" --format json a.txt > want.json; \"$BB\" --sum --format json a.txt\n"
         "cmp -s a.json want.json && echo 'the file and standard output agree'\n"
         "rm a.json; mkfifo a.json; cat a.json > got & \"$BB\" --sum --format json a.txt; wait\n"
         "cmp -s got want.json && echo 'the FIFO got the same'; rm a.json\n"
         "printf 'old\\n' > a.sum; printf 'old json\\n' > a.json\n"
         "(trap '' XFSZ; exec prlimit --fsize=1024 \"$BB\" --sum --format json a.txt)\n"
         "echo \"status=$?\"; cat a.sum a.json\n"
         "rm a.json; ln -s /dev/full a.json; \"$BB\" --sum --format json a.txt; echo "
         "\"status=$?\"\n",
         "the file and standard output agree\nthe FIFO got the same\n"
         "brennic-batch: a.txt: can not write a.json: File too large\nstatus=1\nold\nold json\n"
         "brennic-batch: a.txt: can not write a.json: No space left on device\nstatus=1\n"},
        {"--help and --version into a full disk fail with a message",
         "for p in \"$B\" \"$BB\" \"$T\"; do for o in --help --version; do\n"
         "\"$p\" $o > /dev/full 2>/dev/null; echo \"$o status=$?\"; done; done\n",
         "--help status=1\n--version status=1\n--help status=1\n--version status=1\n"
         "--help status=1\n--version status=1\n"},
        {"a failed standard output is reported as itself, not as a failed text",
         "cp a.txt b.txt; \"$BB\" -c a.txt b.txt > /dev/full; echo \"status=$?\"\n",
         "brennic-batch: standard output: No space left on device\nstatus=1\n"},
        {"with standard output closed no file takes its place",
         "cp a.txt b.txt; \"$BB\" --sum a.txt b.txt; mv a.sum a.want; mv b.sum b.want\n"
         "\"$BB\" --sum --keywords 3 a.txt b.txt >&- 2>/dev/null; echo \"status=$?\"\n"
         "cmp -s a.sum a.want && cmp -s b.sum b.want && echo 'the extracts are whole'\n"
         "\"$B\" a.txt 0.7 <&- >&- 2>&-; echo \"status=$?\"; cmp -s a.sum a.want && echo same\n",
         "status=1\nthe extracts are whole\nstatus=0\nsame\n"},
        {"a text named twice is summarized once; a clash names the output that clashes",
         "\"$BB\" --sum a.txt ./a.txt a.txt; echo \"status=$?\"; ls\n"
         "cp a.txt k2.txt; cp a.txt k2.json; \"$BB\" --sum --format json k2.txt 2>&1 >/dev/null\n"
         "\"$BB\" --sum --format json k2.json; echo \"status=$?\"\n"
         ": > 'a file'; \"$BB\" --sum --output-dir 'a file' a.txt; echo \"status=$?\"\n",
         "brennic-batch: a.txt: a.sum would also be written for ./a.txt\n"
         "brennic-batch: ./a.txt: ./a.sum would also be written for a.txt\n"
         "brennic-batch: 2 of 2 texts failed\nstatus=1\na.txt\n"
         "brennic-batch: k2.json: k2.json would overwrite the text k2.json\nstatus=1\n"
         "brennic-batch: --output-dir 'a file': Not a directory\nstatus=2\n"},
        {"a list of names from a FIFO is read; a FIFO as a text is not",
         "mkfifo list; printf 'a.txt\\n' > list & \"$BB\" --sum --files-from list; echo "
         "\"status=$?\"\n"
         "wait; ls a.sum\n",
         "status=0\na.sum\n"},
        {"a Windows-1252 text in French is shown as Windows-1252 in words, stems and JSON",
         "printf 'Le c\\234ur du village. Le c\\234ur bat. Le c\\234ur.\\n' > fr.txt\n"
         "\"$BB\" -l fr --keywords 1 fr.txt; \"$BB\" -l fr --keywords 1 --stems fr.txt\n"
         "\"$BB\" -l fr --format json --keywords 1 fr.txt |\n"
         "grep -o '\"encoding\":\"[^\"]*\"\\|\"word\":\"[^\"]*\"'\n",
         "c\xC5\x93ur\t3\tvell\nc\xC5\x93ur\t3\tvell\n\"encoding\":\"windows-1252\"\n"
         "\"word\":\"c\xC5\x93ur\"\n"},
        {"texts of two encodings read together each keep their own on the page",
         "printf 'Le c\\234ur du village.\\n' > fr.txt; printf 'Le caf\\303\\251 ouvre.\\n' > "
         "u.txt\n"
         "\"$BB\" -n -l fr --format html fr.txt u.txt > p.html; grep -o 'charset=\"[^\"]*\"' "
         "p.html\n"
         "grep -c \"$(printf 'c\\305\\223ur du')\" p.html; grep -c \"$(printf 'caf\\303\\251 "
         "ouvre')\" p.html\n",
         "charset=\"utf-8\"\n1\n1\n"},
        {"keywords are read as a forced encoding read the text",
         "printf 'Caf\\351 owners open early. Caf\\351 owners close late.\\n' > c.txt\n"
         "\"$BB\" --encoding utf-8 --keywords 2 c.txt\n",
         "Caf\t2\tvell\nowners\t2\tvell\n"},
        {"a JSON document written as it is made into a full disk is reported",
         "\"$BB\" --format json a.txt > /dev/full; echo \"status=$?\"\n",
         "brennic-batch: standard output: No space left on device\nstatus=1\n"},
        {"names with terminal escapes are quoted in messages",
         "\"$B\" \"$(printf 'x\\033[31m.txt')\" 0.7; \"$BB\" \"$(printf 'y\\033[0m.txt')\"\n",
         "Brennic.exe: cannot open 'x'$'\\033''[31m.txt': No such file or directory\n"
         "\tERROR: can not open 'x'$'\\033''[31m.txt.seg'\n"
         "brennic-batch: 'y'$'\\033''[0m.txt': No such file or directory\n"},
    };
    hostile_support::OtherUser other;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.needs_other_user && !other.ok()) {
            std::cerr << "skipped, no second user: " << row.what << "\n";
            continue;
        }
        TempDir dir;
        TempDir tmp;
        dir.write("a.txt", kText);
        const TimedResult r = test_support::run_process(
            {"/bin/sh", "-c", "exec 2>&1\n" + row.script}, dir.path().string(),
            {"PATH=" + kRealSegmenterDir + ":/usr/bin:/bin", "TMPDIR=" + tmp.path().string(),
             "B=" BRENNIC_EXE, "BB=" BATCH_EXE, "T=" TALVEN_EXE, "SC=" + kCorpusScript,
             "AS=" + (other.ok() ? other.as() : std::string("false"))},
            kTimeout);
        EXPECT_FALSE(r.timed_out);
        EXPECT_EQ(r.out, row.expected);
        EXPECT_TRUE(fs::is_empty(tmp.path()));
        expect_no_leftovers(dir.path());
    }
}

// A signal that ends brennic-batch leaves no temporary file and the failure
// list with the failures so far. The batch waits on a pipe named as its
// last text, after a text that failed.
TEST(HostileSetUps, InterruptedBatchListsWhatFailed) {
    for (const int sig : {SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGALRM}) {
        SCOPED_TRACE(strsignal(sig));
        TempDir dir;
        dir.write("a.txt", kText);
        int pipe_fds[2];
        ASSERT_EQ(::pipe(pipe_fds), 0);
        std::atomic<pid_t> pid{0};
        TimedResult r;
        std::thread run([&] {
            r = test_support::run_process(
                {"/bin/sh", "-c", "ulimit -c 0; exec \"$@\"", "sh", BATCH_EXE, "--sum", "--failed",
                 "list.txt", "a.txt", "missing.txt", "/dev/fd/" + std::to_string(pipe_fds[0])},
                dir.path().string(), {}, kTimeout, [&](pid_t p) { pid = p; });
        });
        // The first extract is written before the batch waits on the pipe;
        // a batch that never gets there is ended below all the same.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while ((pid == 0 || !dir.exists("a.sum")) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_TRUE(dir.exists("a.sum"));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        if (pid != 0) ::kill(pid, sig);
        run.join();
        ::close(pipe_fds[0]);
        ::close(pipe_fds[1]);
        EXPECT_EQ(r.signal, sig) << r.status << r.err;
        EXPECT_EQ(dir.read("list.txt"), "missing.txt\n");
        EXPECT_EQ(dir.entries(), (std::set<std::string>{"a.txt", "a.sum", "list.txt"}));
    }
}

// Under a limit on processes, brennic-batch goes on with the workers it
// could start, or fails with a message; it never waits for ever. Run as a
// second user: the limit does not bind root.
TEST(HostileSetUps, ThreadLimitNeverDeadlocks) {
    hostile_support::OtherUser other;
    if (!other.ok()) GTEST_SKIP() << "needs root to make a second user";
    const hostile_support::ProgramFor batch(other, BATCH_EXE);
    if (batch.path().empty())
        GTEST_SKIP() << "the second user can not run brennic-batch, nor a copy of it";
    TempDir dir;
    std::string list;
    for (int i = 0; i < 300; ++i) {
        const std::string name = std::string("t").append(std::to_string(i)).append(".txt");
        dir.write(name, numbered_text(i));
        list += name + "\n";
    }
    dir.write("list", list);
    ASSERT_EQ(::chown(dir.path().c_str(), other.uid(), other.gid()), 0);
    for (const int limit : {1, 8}) {
        SCOPED_TRACE(limit);
        const TimedResult r =
            test_support::run_process({"/bin/sh", "-c",
                                       other.as() + " prlimit --nproc=" + std::to_string(limit) +
                                           " \"$0\" --sum --files-from - -j 200 < list",
                                       batch.path()},
                                      dir.path().string(), {}, kTimeout);
        ASSERT_FALSE(r.timed_out);
        if (r.status == 0) {
            EXPECT_NE(r.err.find("workers"), std::string::npos) << r.err;
            EXPECT_TRUE(dir.exists("t299.sum"));
        } else {
            EXPECT_EQ(r.status, 1) << r.err;
            EXPECT_NE(r.err.find("brennic-batch: "), std::string::npos) << r.err;
        }
    }
}

}  // namespace

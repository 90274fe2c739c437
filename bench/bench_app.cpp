// The program on the headless host: start-up to the first painted frame on the sample database, a level
// button press (both queries rebuilt, lists refilled, window repainted) on a 10,000-spell catalogue, the
// resident memory after start-up, and a key typed into a long description beside one typed into a short.
#include "app/UMain.h"
#include "app/Vmr.h"
#include "classlib/Application.h"
#include "classlib/data/ADOQuery.h"
#include "classlib/data/Field.h"
#include "platform/MessageLoop.h"
#include "platform/Painting.h"
#include "platform/host/headless/HeadlessHost.h"
#include "skin/TAVButton.h"
#include "skin/TAVDBCtrls.h"
#include "tools/gencatalogue/CatalogueGenerator.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdlib.h>
#include <string>

namespace {

namespace fs = std::filesystem;

// A working folder holding one database, current while it lives.
struct TWorkFolder {
    explicit TWorkFolder(const std::function<void(const fs::path&)>& makeDatabase) {
        std::string pattern = (fs::temp_directory_path() / "vmr-bench-app-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create " + pattern);
        Path = pattern;
        makeDatabase(Path / "Incantesimi.mdb");
        Previous = fs::current_path();
        fs::current_path(Path);
    }
    ~TWorkFolder() {
        std::error_code ignored;
        fs::current_path(Previous, ignored);
        fs::remove_all(Path, ignored);
    }
    fs::path Path, Previous;
};

// Kilobytes of resident memory of this process.
long ResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmRSS:")) return std::stol(line.substr(6));
    return 0;
}

void CopySample(const fs::path& target) { fs::copy_file(VMR_SAMPLE_DATABASE, target); }

struct TRunningProgram {
    explicit TRunningProgram(THeadlessHost& host) {
        InitWindowSystem(host);
        CreateVmrWindows();
        Application->Run();
        RunUntilIdle();
    }
    ~TRunningProgram() {
        delete Application;
        ShutdownWindowSystem();
    }
};

void BM_StartUpToFirstFrame(benchmark::State& state) {
    RegisterVmrClasses();
    TWorkFolder folder(CopySample);
    for (auto _ : state) {
        THeadlessHost host;
        TRunningProgram program(host);
        benchmark::DoNotOptimize(host.ScreenPixel({300, 300}));
        state.PauseTiming();
        state.counters["RSS_MB"] = double(ResidentKilobytes()) / 1024.0;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUpToFirstFrame)->Unit(benchmark::kMillisecond);

void BM_LevelButtonPress(benchmark::State& state) {
    RegisterVmrClasses();
    TWorkFolder folder([](const fs::path& file) { WriteCatalogue(file, 10000, 1); });
    THeadlessHost host;
    TRunningProgram program(host);
    // Between two levels, or between a level and all levels (the longest list).
    TtavButton* const other = state.range(0) ? FrmMain->BttT : FrmMain->Btt4;
    bool three = false;
    for (auto _ : state) {
        three = !three;
        TtavButton* button = three ? FrmMain->Btt3 : other;
        host.Click(button->ClientToScreen({button->Width() / 2, button->Height() / 2}));
        RunUntilIdle();
    }
}
BENCHMARK(BM_LevelButtonPress)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Prose of about `bytes` bytes in one paragraph, the longest a line break leaves to wrap, of words in no
// repeating order.
std::string Description(size_t bytes) {
    const char* const words[] = {"il", "bersaglio", "subisce", "danni", "da", "fuoco", "per", "ogni", "livello",
                                 "dell'incantatore", "entro", "un", "raggio", "di", "sei", "metri", "e", "tiro"};
    std::string text;
    uint32_t seed = 1;
    while (text.size() < bytes) {
        seed = seed * 1103515245 + 12345;
        text += words[(seed >> 16) % std::size(words)];
        text += ' ';
    }
    return text;
}

// A key typed into the description memo in the middle of a 100 KB text; short_key_us is a key in a text of
// 1 KB typed in the same run, and long_over_short the ratio of the two.
void BM_KeyInDescription(benchmark::State& state) {
    RegisterVmrClasses();
    TWorkFolder folder(CopySample);
    THeadlessHost host;
    TRunningProgram program(host);
    TtavDBMemo* memo = FrmMain->DBMDescrizione;
    // The spell's description as the memo shows it, with the caret where a click in its middle puts it.
    auto show = [&](const std::string& text) {
        FrmMain->ADOQryInc->Edit();
        FrmMain->ADOQryInc->FieldByName("DESCRIZIONE").SetAsString(text);
        memo->SetFocus();
        memo->SetSelStart(int(text.size() / 2));
        RunUntilIdle();
    };
    using TClock = std::chrono::steady_clock;
    auto typeKey = [&](int i) {
        const TClock::time_point start = TClock::now();
        host.TypeText(i % 6 ? "a" : " ");
        RunUntilIdle();
        return std::chrono::duration<double>(TClock::now() - start).count();
    };
    const std::string text = Description(100 * 1024);
    show(text.substr(0, 1024));
    constexpr int WarmUpKeys = 20, ShortKeys = 2000;
    for (int i = 0; i < WarmUpKeys; ++i) typeKey(i);
    double shortSeconds = 0;
    for (int i = 0; i < ShortKeys; ++i) shortSeconds += typeKey(i);
    show(text);
    const double shownKilobytes = double(memo->Text().size()) / 1024.0;
    double longSeconds = 0;
    int keys = 0;
    for (auto _ : state) longSeconds += typeKey(keys++);
    const double shortKey = shortSeconds / ShortKeys, longKey = longSeconds / std::max(keys, 1);
    state.counters["text_KB"] = shownKilobytes;
    state.counters["short_key_us"] = shortKey * 1e6;
    state.counters["long_over_short"] = longKey / shortKey;
}
BENCHMARK(BM_KeyInDescription)->Unit(benchmark::kMicrosecond);

} // namespace

// The analysis functions of one live chart over the benchmark's workload (2000 bars, ticks and
// new bars), against their outputs frozen in data/livetickoutputs.txt. The file was written by
// this test, run with QV_RECORD_LIVE_TICK_OUTPUTS=<path>, from the plain full recomputation that
// preceded every speed-up of these functions; the speed-ups (reuse between ticks, vector code)
// must keep every value within 1e-9.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "analysis/qvcollectinghost.h"
#include "analysis/qvfunctioncyclesarray.h"
#include "analysis/qvfunctioncyclestrig.h"
#include "analysis/qvfunctionfourier.h"
#include "analysis/qvfunctiontobos.h"
#include "analysis/qvfunctiontrendic.h"
#include "livebars.h"

namespace qv {
namespace {

// The length of the live window, used alike for recording and checking.
constexpr int kBars = 2000;
constexpr std::size_t kStride = 64;  // every 64th value is kept ...
constexpr std::size_t kTail = 24;    // ... and each of the last 24 (the newest bars, projection)

// Output name -> values, for one step of the run.
using StepOutputs = std::map<std::string, std::vector<double>>;

// One step of the run: a label for failure messages and the change applied to the bars before the
// functions run.
struct Step {
    const char* what;
    std::function<void(bench::LiveBars&)> change;
};

// Built once. Position in this list is the step number stored in the frozen file, so reordering or
// inserting steps calls for recording again.
const std::vector<Step>& Steps() {
    static const std::vector<Step> steps = {
        {"history", [](bench::LiveBars&) {}},
        {"tick", [](bench::LiveBars& bars) { bars.Tick(); }},
        {"tick back", [](bench::LiveBars& bars) { bars.Tick(); }},
        {"tick", [](bench::LiveBars& bars) { bars.Tick(); }},
        {"large rise", [](bench::LiveBars& bars) { bars.Tick(1.5); }},
        {"new bar", [](bench::LiveBars& bars) { bars.NewBar(); }},
        {"tick", [](bench::LiveBars& bars) { bars.Tick(); }},
        {"large fall", [](bench::LiveBars& bars) { bars.Tick(-2); }},
        {"new bar", [](bench::LiveBars& bars) { bars.NewBar(); }},
        {"tick", [](bench::LiveBars& bars) { bars.Tick(); }},
    };
    return steps;
}

// One chart's functions, kept from step to step as a live chart keeps them.
std::vector<StepOutputs> RunLiveChart() {
    // One set of functions is kept across every step, as a live chart keeps it.
    bench::LiveBars bars(kBars);
    CollectingHost trigHost, arrayHost, trendicHost, tobosHost, fourierHost;
    TQVFunctionCyclesTrig trig(trigHost);
    TQVFunctionCyclesArray array(arrayHost, arrayHost);
    TQVFunctionTrendic trendic(trendicHost);
    TQVFunctionTOBOS tobos(tobosHost);
    TQVFunctionFourier fourier(fourierHost);
    // Set before the first Recompute, so every step uses period 36.
    trendic.SetDefPeriod(36);

    std::vector<StepOutputs> run;
    for (const Step& step : Steps()) {
        // The change comes first, so step 0, with its empty change, computes the untouched
        // history.
        step.change(bars);
        for (CollectingHost* host :
             {&trigHost, &arrayHost, &trendicHost, &tobosHost, &fourierHost}) {
            host->ClearOutput();
        }
        trig.Recompute(bars.Source());
        array.Recompute(bars.Source());
        trendic.Recompute(bars.Source());
        tobos.Recompute(bars.Source());
        fourier.Recompute(bars.Source());
        StepOutputs outputs;
        outputs["trig"] = trigHost.y;
        // Cycle periods are stored as doubles, so every output fits the same map type and file
        // format.
        outputs["trig-periods"].assign(trig.CyclePeriods().begin(), trig.CyclePeriods().end());
        outputs["array"] = arrayHost.y;
        outputs["array-smooth"] = arrayHost.smoothY;
        outputs["trendic"] = trendicHost.y;
        outputs["tobos"] = tobosHost.y;
        // A single value is stored as a one-element vector.
        outputs["tobos-band"] = {tobos.BandLevel()};
        outputs["fourier"] = fourierHost.y;
        run.push_back(std::move(outputs));
    }
    return run;
}

// Example for size 2000: indexes 0, 64, ..., 1920 (31 values) plus 1976 to 1999 (24 values, 1984
// among them) give 55 values.
bool Sampled(std::size_t i, std::size_t size) {
    return i % kStride == 0 || i + kTail >= size;
}

// Writes one line per step and output: the step number, the name, the full length, then only the
// sampled values. Within a step the map orders the names.
void Record(const std::vector<StepOutputs>& run, const std::string& path) {
    std::ofstream out(path);
    out << "# step output size sampled-values (every " << kStride << "-th and the last " << kTail
        << ")\n";
    out.precision(13);  // within 1e-10 for values below 1000
    for (std::size_t step = 0; step < run.size(); ++step) {
        for (const auto& [name, values] : run[step]) {
            out << step << ' ' << name << ' ' << values.size();
            for (std::size_t i = 0; i < values.size(); ++i) {
                if (Sampled(i, values.size())) {
                    out << ' ' << values[i];
                }
            }
            out << '\n';
        }
    }
}

struct Frozen {
    std::size_t size = 0;
    std::vector<double> sampled;
};

// Reads Record's format back, keyed by step and name. Comment and empty lines are skipped, and a
// repeated key keeps its last line.
std::map<std::pair<std::size_t, std::string>, Frozen> ReadFrozen(const std::string& path) {
    std::map<std::pair<std::size_t, std::string>, Frozen> frozen;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream fields(line);
        std::size_t step = 0;
        std::string name;
        Frozen entry;
        fields >> step >> name >> entry.size;
        // Reading values stops at the end of the line, where extraction fails.
        for (double value = 0; fields >> value;) {
            entry.sampled.push_back(value);
        }
        frozen[{step, name}] = entry;
    }
    return frozen;
}

TEST(LiveTick, OutputsStayWithinOneBillionthOfTheFrozenRun) {
    const std::vector<StepOutputs> run = RunLiveChart();
    // With the variable set, the run is written to that path and the comparison is skipped.
    if (const char* path = std::getenv("QV_RECORD_LIVE_TICK_OUTPUTS")) {
        Record(run, path);
        GTEST_SKIP() << "recorded to " << path;
    }
    // If the file can't be opened, the map stays empty and the size check below fails.
    const auto frozen = ReadFrozen(QV_ANALYSIS_TEST_DATA "/livetickoutputs.txt");
    // Expects one entry per step and output name: 10 steps times 8 names, 80 in all. This assumes
    // every step writes the same names.
    ASSERT_EQ(frozen.size(), run.size() * run.front().size());
    for (std::size_t step = 0; step < run.size(); ++step) {
        for (const auto& [name, values] : run[step]) {
            const std::string where =
                std::to_string(step) + " (" + Steps()[step].what + ") " + name;
            const auto found = frozen.find({step, name});
            ASSERT_NE(found, frozen.end()) << where;
            const Frozen& expected = found->second;
            // The full length is compared, even though only samples of the values are stored.
            ASSERT_EQ(values.size(), expected.size) << where;
            std::size_t k = 0;
            for (std::size_t i = 0; i < values.size(); ++i) {
                if (Sampled(i, values.size())) {
                    // More sampled positions than stored values fails here instead of reading out
                    // of range.
                    ASSERT_LT(k, expected.sampled.size()) << where;
                    ASSERT_NEAR(values[i], expected.sampled[k++], 1e-9)
                        << where << " [" << i << "]";
                }
            }
            // Stored values left unmatched mean the file holds more samples than this run
            // produced.
            EXPECT_EQ(k, expected.sampled.size()) << where;
        }
    }
}

}  // namespace
}  // namespace qv

/*
 * Builds the JSON report for the score function. CutsOf checks --from and --to against the file's
 * bar count and fills in defaults. ScoreReport turns the options into projection settings and
 * passes the close prices and the cut range to ScoreCuts. The writer helpers then emit the
 * settings, one object per scored cut and the summary, in a fixed key order. Range errors are
 * raised as UsageError, which main reports with exit code 2.
 */
#include "scorereport.h"

#include <string>
#include <utility>

#include "analysis/projectionbacktest.h"
#include "analysis/qvcyclescan.h"
#include "jsonwriter.h"

namespace qv::tools {

namespace {

struct CutRange {
    int from;
    int to;
};

// By default every cut from the first the model can analyse to the last with a bar after it;
// a short file has none. Explicit bars must lie in the file and in order.
CutRange CutsOf(const Options& options, int bars) {
    // last is the index of the final bar, which is -1 for a file with no bars.
    const int last = bars - 1;
    // With 100 bars, --to 100 throws "--to 100 is beyond the last bar 99"; only the upper limit is
    // checked here.
    for (const auto& [option, value] : {std::pair{"--from", options.from}, {"--to", options.to}}) {
        if (value && *value > last) {
            throw UsageError(std::string(option) + " " + std::to_string(*value) +
                             " is beyond the last bar " + std::to_string(last));
        }
    }
    // The default last cut is last - 1, so one bar follows it: with 100 bars and no bounds given,
    // the range runs from ScanMinPoints - 1 to 98.
    const CutRange range{options.from.value_or(ScanMinPoints - 1), options.to.value_or(last - 1)};
    // The order is checked only when at least one bound was given; with both defaults, from may
    // exceed to and the range passes through unchanged.
    if ((options.from || options.to) && range.from > range.to) {
        // Marks which bound came from a default, giving a message such as "--from 50 is after --to
        // 98 (the default)".
        const auto named = [](const char* option, int value, bool given) {
            return std::string(option) + " " + std::to_string(value) +
                   (given ? "" : " (the default)");
        };
        throw UsageError(named("--from", range.from, options.from.has_value()) + " is after " +
                         named("--to", range.to, options.to.has_value()));
    }
    return range;
}

// There are two overloads so that int fields are written with Integer and doubles with Number,
// which turns non-finite values into null.
void WriteKey(JsonWriter& json, const char* key, int value) {
    json.Key(key);
    json.Integer(value);
}

void WriteKey(JsonWriter& json, const char* key, double value) {
    json.Key(key);
    json.Number(value);
}

void WriteCut(JsonWriter& json, const ProjectionScore& score) {
    json.BeginObject();
    WriteKey(json, "cut", score.cut);
    json.Key("status");
    json.String(ScoreStatusName(score.status));
    WriteKey(json, "bars", score.barsScored);
    WriteKey(json, "direction_hits", score.directionHits);
    WriteKey(json, "direction_rate", score.directionHitRate);
    json.Key("horizon_hit");
    json.Bool(score.horizonHit);
    WriteKey(json, "turns_projected", score.projectedTurns);
    WriteKey(json, "turns_matched", score.matchedTurns);
    WriteKey(json, "turn_rate", score.turnHitRate);
    WriteKey(json, "correlation", score.correlation);
    WriteKey(json, "correlation_bars", score.correlationBars);
    json.EndObject();
}

void WriteSummary(JsonWriter& json, const ScoreSummary& summary) {
    json.BeginObject();
    WriteKey(json, "cuts", summary.cuts);
    WriteKey(json, "scored_cuts", summary.scoredCuts);
    WriteKey(json, "bars", summary.barsScored);
    WriteKey(json, "direction_hits", summary.directionHits);
    WriteKey(json, "direction_rate", summary.directionHitRate);
    WriteKey(json, "horizon_hits", summary.horizonHits);
    WriteKey(json, "horizon_rate", summary.horizonHitRate);
    WriteKey(json, "turns_projected", summary.projectedTurns);
    WriteKey(json, "turns_matched", summary.matchedTurns);
    WriteKey(json, "turn_rate", summary.turnHitRate);
    WriteKey(json, "correlation", summary.correlation);
    WriteKey(json, "correlation_bars", summary.correlationBars);
    json.EndObject();
}

}  // namespace

std::string ScoreReport(const Options& options, const CsvBars& bars) {
    const int n = static_cast<int>(bars.size());
    const CutRange range = CutsOf(options, n);
    ProjectionSettings settings;
    // Any model name other than array selects the trig model.
    settings.model = options.model == "array" ? CycleModel::Array : CycleModel::Trig;
    settings.mode = CycleModeOf(options.mode);
    // An absent --period stays absent in the settings.
    settings.periodThreshold = options.period;
    settings.horizon = options.horizon;
    const ProjectionScores scores = ScoreCuts(bars.close, range.from, range.to, settings);

    JsonWriter json;
    json.BeginObject();
    json.Key("function");
    json.String("score");
    WriteKey(json, "n", n);
    json.Key("model");
    json.String(options.model);
    json.Key("mode");
    json.String(options.mode);
    WriteKey(json, "horizon", settings.horizon);
    WriteKey(json, "from", range.from);
    WriteKey(json, "to", range.to);
    json.Key("cuts");
    json.BeginArray();
    for (const ProjectionScore& score : scores.cuts) {
        WriteCut(json, score);
    }
    json.EndArray();
    json.Key("summary");
    WriteSummary(json, scores.summary);
    json.EndObject();
    return json.Text() + "\n";
}

}  // namespace qv::tools

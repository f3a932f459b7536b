#pragma once
// What the benchmarks share: a console reporter that keeps each benchmark's
// time per iteration (the median of its repetitions) for the ratios printed
// after the run, and the output file's path made absolute before a benchmark
// changes folder.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (run.error_occurred)
                continue;
            const double seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                m_samples[nameOf(run)].push_back(seconds);
            else if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                m_medians[nameOf(run)] = seconds;   // all there is with --benchmark_report_aggregates_only
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Seconds per iteration of the named benchmark (without "/repeats:N"): the
    // median of its repetitions; 0 when it did not run.
    double seconds(const std::string &name) const
    {
        const auto median = m_medians.find(name);
        if (median != m_medians.end())
            return median->second;
        const auto found = m_samples.find(name);
        if (found == m_samples.end() || found->second.empty())
            return 0;
        std::vector<double> times = found->second;
        std::sort(times.begin(), times.end());
        const size_t n = times.size();
        return n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
    }

    // "work / bare = 1.23", when both ran; the ratio, or 0.
    double printRatio(const std::string &work, const std::string &bare) const
    {
        const double w = seconds(work);
        const double b = seconds(bare);
        if (w <= 0 || b <= 0)
            return 0;
        std::printf("%s / %s = %.2f\n", work.c_str(), bare.c_str(), w / b);
        return w / b;
    }

private:
    static std::string nameOf(const Run &run)
    {
        std::string name = run.run_name.function_name;
        if (!run.run_name.args.empty())
            name += "/" + run.run_name.args;
        return name;
    }
    std::map<std::string, std::vector<double>> m_samples;
    std::map<std::string, double> m_medians;
};

// A relative --benchmark_out names a file in the folder the program started
// in, also when the benchmark then works in another one.
inline void makeOutputPathAbsolute(int argc, char **argv)
{
    static std::vector<std::string> kept;
    kept.reserve(argc);
    const char prefix[] = "--benchmark_out=";
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], prefix, sizeof prefix - 1) != 0)
            continue;
        const QString path = QString::fromLocal8Bit(argv[i] + sizeof prefix - 1);
        if (path.isEmpty() || QDir::isAbsolutePath(path))
            continue;
        kept.push_back(prefix + QDir::current().absoluteFilePath(path).toLocal8Bit().toStdString());
        argv[i] = kept.back().data();
    }
}

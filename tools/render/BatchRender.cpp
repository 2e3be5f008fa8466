/*
 * Maps each input to a .wav in one output folder and rejects clashes. It then renders the plan on
 * threads that take file indices from a shared atomic counter. Each finished file updates the
 * summary and calls report under one mutex.
 */
#include "BatchRender.h"

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

BatchPlan planBatch (const juce::File& outputFolder, const juce::Array<juce::File>& inputs)
{
    BatchPlan plan;

    for (const auto& input : inputs)
    {
        const auto output = outputFolder.getChildFile (input.getFileNameWithoutExtension() + ".wav");

        // On any error the plan is returned holding only the inputs accepted so far, so callers
        // must check error first.
        if (output == input)
        {
            plan.error = output.getFullPathName() + " would replace its own input";
            return plan;
        }

        // Only the name without extension counts, so a.flac and a.aif in one batch collide.
        if (const auto earlier = plan.outputs.indexOf (output); earlier >= 0)
        {
            plan.error = plan.inputs[earlier].getFullPathName() + " and " + input.getFullPathName() +
                         " would both be written to " + output.getFullPathName();
            return plan;
        }

        plan.inputs.add (input);
        plan.outputs.add (output);
    }

    return plan;
}

BatchSummary renderBatch (const BatchPlan& plan, int jobs, const RenderOptions& options,
                          const std::function<void (TarnovellAudioProcessor&)>& setUp,
                          const std::function<void (int, const FileRenderResult&)>& report)
{
    BatchSummary summary;
    std::atomic<int> nextFile{0};
    std::mutex reporting;
    const auto started = juce::Time::getMillisecondCounterHiRes();

    const auto work = [&]
    {
        // Each increment hands out a distinct index; once it passes the last input, every thread
        // stops.
        for (auto index = nextFile++; index < plan.inputs.size(); index = nextFile++)
        {
            TarnovellAudioProcessor processor;
            setUp (processor);
            const auto result = renderFile (processor, options, plan.inputs[index], plan.outputs[index], {});

            const std::lock_guard<std::mutex> lock (reporting);
            (result.succeeded ? summary.rendered : summary.failed)++;
            summary.audioSeconds += result.audioSeconds;
            report (index, result);
        }
    };

    // Clamps jobs to 1 through the number of inputs, so 8 jobs over 3 files give 3 threads,
    // counting the calling one. An empty plan still makes one pass, which exits at once.
    const auto threadCount = juce::jlimit (1, juce::jmax (1, plan.inputs.size()), jobs);
    std::vector<std::thread> threads;
    for (int i = 1; i < threadCount; ++i)
        threads.emplace_back (work);
    work();
    for (auto& thread : threads)
        thread.join();

    summary.wallSeconds = (juce::Time::getMillisecondCounterHiRes() - started) / 1000.0;
    return summary;
}

// Rich text: appending one chat line to a box that holds 1,000 lines, and a mouse move
// over a full box.

#include "bench/engine/richtext_scene.h"
#include "engine/richtext/RichTextBox.h"

#include <benchmark/benchmark.h>

namespace {

const char* const kLine = " <z=face> <c=255>player<c=0> says: hello <url=http://a.cn>, see you\r\n";

RichTextBox* MakeFullBox(RichTextBenchScene& scene)
{
    auto* box = new RichTextBox();
    scene.root->AddToScene(box);
    box->Create(400, 300, RICH_SELECTABLE | RICH_LINKS | RICH_KEEP_IN_VIEW | RICH_SCROLLBARS | RICH_BACK_COLOR, 0);
    box->MoveTo(RichTextBenchScene::kWidth / 2, RichTextBenchScene::kHeight / 2);
    box->Show();
    for (int i = 0; i < 1000; ++i)
        box->AddText(kLine);
    // The delayed redraw runs within a few frames.
    for (int i = 0; i < 3; ++i)
        scene.Step();
    return box;
}

void BM_ChatAppend(benchmark::State& state)
{
    RichTextBenchScene scene;
    RichTextBox* box = MakeFullBox(scene);
    for (auto _ : state) {
        box->AddText(kLine);
        benchmark::DoNotOptimize(box->GetElementCount());
    }
    state.SetLabel(std::to_string(box->GetLineCount()) + " lines");
}
BENCHMARK(BM_ChatAppend)->Unit(benchmark::kMicrosecond);

void BM_ChatHover(benchmark::State& state)
{
    RichTextBenchScene scene;
    RichTextBox* box = MakeFullBox(scene);
    const RECT view = box->GetViewRectOnScreen();
    int32_t step = 0;
    for (auto _ : state) {
        // Across the last lines, where the link of each line is.
        box->OnMouseMove(view.left + 10 + (step * 37) % 300, view.bottom - 5 - (step % 7) * 16);
        ++step;
    }
}
BENCHMARK(BM_ChatHover)->Unit(benchmark::kMicrosecond);

} // namespace

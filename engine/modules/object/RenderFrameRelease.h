#pragma once

struct RenderFrame;

// Does what a painter does with a frame it is done with: every draw record goes back to
// the frame's pool, the rectangle array and the frame are deleted. Null is ignored.
void ReleaseRenderFrame(RenderFrame* frame);

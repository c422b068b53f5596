#pragma once

struct RenderFrame;

// What the painter does with a frame it is done with (and the object module with a frame no
// painter takes): every draw record goes back to the frame's pool, the rectangle array and
// the frame are deleted. Null is ignored.
void ReleaseRenderFrame(RenderFrame* frame);

#pragma once

#include "render/RenderHooks.h"
#include "render/RenderRequest.h"

// The three things render/ makes: a still, a numbered PNG sequence and a film, each of the
// request's kind. Each returns whether it made its output; one that failed has told its hooks
// why, and leaves nothing half-made behind, nor does one that was stopped.
bool RenderStill(const RenderRequest& request, RenderHooks& hooks);
bool RenderFrames(const RenderRequest& request, RenderHooks& hooks);
bool RenderFilm(const RenderRequest& request, RenderHooks& hooks);

// The job the request's kind asks for.
bool Render(const RenderRequest& request, RenderHooks& hooks);

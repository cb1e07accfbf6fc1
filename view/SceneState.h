#pragma once

// The GL state the swarm's scene is drawn in, set once its context is current: depth-tested
// on black, lit by one directional light fixed to the viewer, smoothly shaded, additively
// blended, with each colour call setting the material of what follows. The benchmarks' bare
// GL scene sets the same, so that it draws what the view draws.
void SetSceneState();

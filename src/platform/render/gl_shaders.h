#pragma once
// The renderer's GLSL ES 3.00 shaders (what WebGL2 runs too). Attribute locations are fixed here
// and in the buffers that feed them.
namespace platform::shaders {

// Lit and unlit surfaces, instanced: position 0, normal 1, the instance's matrix 2..5.
extern const char* const kSurfaceVertex;
extern const char* const kSurfaceFragment;
// The sky gradient, one triangle over the screen.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
// Blob shadows, instanced: corner 0; centre and radius 1; strength 2.
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
// Particles, instanced camera-facing quads: corner 0; centre and size 1; colour 2; look and spin 3.
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
// The interface: position 0 (pixels), uv 1, colour 2.
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace platform::shaders

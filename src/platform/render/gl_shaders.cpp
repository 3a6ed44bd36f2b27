/*
 * Holds GLSL sources as vertex and fragment pairs joined by outputs and inputs of the same name,
 * so a renamed or retyped one must change in both halves. Surfaces and particles take linear
 * colours and encode them with a 1/2.2 power, while sky and shadow colours arrive as sRGB and are
 * written as they are. Each string starts with its version line right after the opening bracket,
 * because GLSL ES 3.00 accepts nothing before it.
 */
#include "platform/render/gl_shaders.h"

namespace platform::shaders {

// Dividing the normal by the squared column lengths before multiplying by the matrix leaves one
// division by scale. With a scale of 2 along x, a normal x of 1 becomes 0.25, then 0.5. The floor
// of 1e-8 keeps a flattened axis from dividing by zero. This holds for rotation and scale but not
// for shear, and the result isn't unit length, so the fragment shader normalizes it.
const char* const kSurfaceVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 aModel;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
void main() {
  vec4 world = aModel * vec4(aPosition, 1.0);
  // The inverse transpose of a rotation and scale is the same rotation over the scale.
  mat3 m = mat3(aModel);
  vec3 scale2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
  vNormal = m * (aNormal / max(scale2, vec3(1e-8)));
  vWorld = world.xyz;
  gl_Position = uViewProjection * world;
}
)";

// The key light reaches zero at a facing of -0.25, gives 0.2 side on and 1 head on; its highlight
// stops at 0. uKeyDirection is used without normalizing, so it must have unit length. Point lights
// fall off with the square of the remaining range, a quarter at half range, and uPointCount may
// not exceed the array size of 4. Fog also covers unlit surfaces: from 10 to 30, uFog is (10,
// 0.05) and a distance of 20 gives half fog.
const char* const kSurfaceFragment = R"(#version 300 es
precision highp float;
in vec3 vWorld;
in vec3 vNormal;
uniform vec4 uColor;        // linear rgb, straight alpha
uniform float uUnlit;
uniform float uSpecular;
uniform vec3 uCameraPosition;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uKeyDirection;
uniform vec3 uKeyColor;
uniform int uPointCount;
uniform vec3 uPointPosition[4];
uniform vec3 uPointColor[4];
uniform float uPointRange[4];
uniform vec3 uFogColor;     // linear
uniform vec2 uFog;          // start, 1 / (end - start); 0 without fog
out vec4 fragColor;

void main() {
  vec3 color = uColor.rgb;
  float distanceToEye = distance(uCameraPosition, vWorld);
  if (uUnlit < 0.5) {
    vec3 n = normalize(vNormal);
    vec3 v = (uCameraPosition - vWorld) / max(distanceToEye, 1e-4);
    // Soft light: sky from above, ground from below, and a key light wrapped a little round the
    // shaded side so nothing goes flat black.
    vec3 light = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vec3 l = -uKeyDirection;
    float facing = dot(n, l);
    light += uKeyColor * max((facing + 0.25) / 1.25, 0.0);
    vec3 highlight = uKeyColor * (uSpecular * pow(max(dot(n, normalize(l + v)), 0.0), 48.0) *
                                  step(0.0, facing));
    for (int i = 0; i < uPointCount; ++i) {
      vec3 toLight = uPointPosition[i] - vWorld;
      float d = length(toLight);
      float reach = clamp(1.0 - d / uPointRange[i], 0.0, 1.0);
      vec3 pl = toLight / max(d, 1e-4);
      light += uPointColor[i] * (reach * reach) * max(dot(n, pl), 0.0);
      highlight += uPointColor[i] * (reach * reach * uSpecular *
                                     pow(max(dot(n, normalize(pl + v)), 0.0), 48.0));
    }
    float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * 0.2;
    color = color * light + highlight + uAmbientSky * rim;
  }
  float fog = clamp((distanceToEye - uFog.x) * uFog.y, 0.0, 1.0);
  color = mix(color, uFogColor, fog);
  fragColor = vec4(pow(max(color, vec3(0.0)), vec3(1.0 / 2.2)), uColor.a);
}
)";

// Needs no vertex buffer: vertex numbers 0, 1 and 2 give the corners (-1,-1), (3,-1) and (-1,3),
// which cover the whole screen. Depth comes out as 1, the far plane, so with depth testing on, the
// comparison must let equal depths pass over a buffer cleared to 1. The ray stays unnormalized
// here so that it interpolates linearly.
const char* const kSkyVertex = R"(#version 300 es
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
out vec3 vRay;
void main() {
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vec4 far = uInverseViewProjection * vec4(corner, 1.0, 1.0);
  vRay = far.xyz / far.w - uCameraPosition;
  gl_Position = vec4(corner, 1.0, 1.0);
}
)";

// Directions below the horizon clamp to 0 and show plain uHorizon. The 0.6 power brings the top
// colour in early: an upward part of 0.5 already mixes in about 0.66 of it.
const char* const kSkyFragment = R"(#version 300 es
precision highp float;
in vec3 vRay;
uniform vec3 uTop;      // sRGB, as authored
uniform vec3 uHorizon;
out vec4 fragColor;
void main() {
  float up = clamp(normalize(vRay).y, 0.0, 1.0);
  fragColor = vec4(mix(uHorizon, uTop, pow(up, 0.6)), 1.0);
}
)";

// The quad lies flat in the xz plane at the centre's height and doesn't turn to the camera. A
// corner length of 1 lands on the radius, where the fragment shader reaches zero alpha.
const char* const kShadowVertex = R"(#version 300 es
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCenterRadius;
layout(location = 2) in float aStrength;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
out vec2 vCorner;
out float vStrength;
out float vDistance;
void main() {
  vec3 world = aCenterRadius.xyz + vec3(aCorner.x, 0.0, aCorner.y) * aCenterRadius.w;
  vCorner = aCorner;
  vStrength = aStrength;
  vDistance = distance(uCameraPosition, world);
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Strength is full out to 0.15 of the radius and gone at 1; halfway between, at 0.575, a strength
// of 0.5 gives an alpha of 0.25. Fog lowers the alpha instead of mixing in a fog colour, so a
// distant blob fades out rather than darkening what is already fogged.
const char* const kShadowFragment = R"(#version 300 es
precision highp float;
in vec2 vCorner;
in float vStrength;
in float vDistance;
uniform vec3 uTint;   // sRGB
uniform vec2 uFog;
out vec4 fragColor;
void main() {
  float r = length(vCorner);
  float fog = clamp((vDistance - uFog.x) * uFog.y, 0.0, 1.0);
  float a = vStrength * (1.0 - smoothstep(0.15, 1.0, r)) * (1.0 - fog);
  fragColor = vec4(uTint, a);
}
)";

// Size is the full width for corners at plus and minus 1, hence the factor of 0.5. Only looks
// above 1.5, the squares, are turned, since turning a round look changes nothing visible. vCorner
// stays unturned because the fragment shader measures its radius from it.
const char* const kParticleVertex = R"(#version 300 es
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCenterSize;
layout(location = 2) in vec4 aColor;     // linear rgb, straight alpha
layout(location = 3) in vec2 aLookSpin;  // 0 soft, 1 dot, 2 square; turn in radians
uniform mat4 uViewProjection;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uCameraPosition;
out vec2 vCorner;
out vec4 vColor;
out float vLook;
out float vDistance;
void main() {
  float c = cos(aLookSpin.y), s = sin(aLookSpin.y);
  vec2 turned = aLookSpin.x > 1.5 ? vec2(c * aCorner.x - s * aCorner.y, s * aCorner.x + c * aCorner.y)
                                  : aCorner;
  vec3 world = aCenterSize.xyz + (uRight * turned.x + uUp * turned.y) * (0.5 * aCenterSize.w);
  vCorner = aCorner;
  vColor = aColor;
  vLook = aLookSpin.x;
  vDistance = distance(uCameraPosition, world);
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Looks are floats, so they are told apart at the midpoints 0.5 and 1.5 instead of by equality.
// The soft look is mixed 35 percent towards white at its centre. Fog changes the colour but not
// the alpha, and encoding comes last so that mixing stays linear.
const char* const kParticleFragment = R"(#version 300 es
precision highp float;
in vec2 vCorner;
in vec4 vColor;
in float vLook;
in float vDistance;
uniform vec3 uFogColor;  // linear
uniform vec2 uFog;
out vec4 fragColor;
void main() {
  float r = length(vCorner);
  float a;
  if (vLook < 0.5) a = 1.0 - smoothstep(0.0, 1.0, r);         // soft glow
  else if (vLook < 1.5) a = 1.0 - smoothstep(0.8, 1.0, r);    // round dot
  else a = 1.0;                                               // square
  vec3 rgb = vLook < 0.5 ? mix(vColor.rgb, vec3(1.0), 0.35 * (1.0 - r)) : vColor.rgb;
  float fog = uFog.y > 0.0 ? clamp((vDistance - uFog.x) * uFog.y, 0.0, 1.0) : 0.0;
  rgb = mix(rgb, uFogColor, fog);
  fragColor = vec4(pow(rgb, vec3(1.0 / 2.2)), vColor.a * a);
}
)";

// Pixels count from the bottom left with y upwards, as y isn't flipped: on an 800 by 600 screen,
// (400, 150) maps to (0, -0.5).
const char* const kUiVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Pictures are uploaded with their colour multiplied by alpha, so edges filter without dark
// fringes; the result is what straight-alpha blending of the authored colours gives.
const char* const kUiFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uPicture;
out vec4 fragColor;
void main() {
  fragColor = texture(uPicture, vUv) * vec4(vColor.rgb * vColor.a, vColor.a);
}
)";

}  // namespace platform::shaders

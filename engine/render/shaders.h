#pragma once
// GLSL sources without their version line (GlApi::versionLine() is put in front), written
// in the common subset of GLSL 3.30 and GLSL ES 3.00.

namespace hauler::shaders {

// The surface shaders come in variants chosen per material by #define lines put in front:
// TEXTURED, SHADOWS, SPECULAR, UNLIT and PAINTED (colours per vertex, lit, untextured, with
// SPECULAR). A software rasteriser runs both sides of every
// branch, so work a surface does not need is left out of its variant rather than skipped
// at run time. Ambient and diffuse light are worked out per vertex (the surfaces are flat
// or smooth, low-poly shapes); only the shadow look-up, the highlight and fog are per pixel.
// What one camera's pass shares and what one draw sets, as uniform blocks (std140) that the
// renderer fills for a whole pass at once and binds range by range (see uniform_ring.h). Put
// in front of both surface shaders.
inline constexpr const char* kSurfaceBlocks = R"(
layout(std140) uniform Pass {
  mat4 uViewProj;
  mat4 uShadowMatrix;   // world to shadow-map texture space
  vec4 uCameraPos;      // xyz
  vec4 uSunDir;         // xyz: toward the sun
  vec4 uSunColor;       // rgb
  vec4 uAmbientSky;     // rgb
  vec4 uAmbientGround;  // rgb
  vec4 uFogColor;       // rgb
  vec4 uFog;            // start, 1 / (end - start), on (0 or 1)
  vec4 uShadowTexel;    // x: one texel of the shadow map
};
layout(std140) uniform Draw {
  mat4 uModel;
  mat4 uNormalMatrix;
  vec4 uColor;
  vec4 uEmission;       // rgb
  vec4 uTexST;          // scale xy, offset zw
  vec4 uSpecular;       // x
};
)";

inline constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
#ifdef PAINTED
// A merged mesh's own colours (see VertexPaint): colour, then glow and highlight strength.
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aGlow;
// The colour is folded into the light per vertex: ambient light and emission, then sunlight
// (with the sun factor), so a pixel needs no colour of its own.
out vec4 vAmbient;
out vec4 vDirect;
out float vHighlight;
#endif
out vec3 vToEye;
#ifdef TEXTURED
out vec2 vUv;
#endif
#if !defined(UNLIT) && !defined(PAINTED)
out vec4 vLight;             // ambient colour, sun factor
#endif
#ifdef SHADOWS
out vec3 vShadowPos;
#endif
#ifdef SPECULAR
out vec3 vNormal;
#endif
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vToEye = uCameraPos.xyz - world.xyz;
#ifdef TEXTURED
  vUv = aUv * uTexST.xy + uTexST.zw;
#endif
#ifndef UNLIT
  vec3 n = normalize(mat3(uNormalMatrix) * aNormal);
  float ndl = max(dot(n, uSunDir.xyz), 0.0);
  vec3 ambient = mix(uAmbientGround.rgb, uAmbientSky.rgb, n.y * 0.5 + 0.5);
#ifdef PAINTED
  vec4 base = uColor * aColor;
  vAmbient = vec4(base.rgb * ambient + uEmission.rgb + aGlow.rgb, base.a);
  vDirect = vec4(base.rgb * uSunColor.rgb * ndl, ndl);
  vHighlight = uSpecular.x * aGlow.a;
#else
  vLight = vec4(ambient, ndl);
#endif
#endif
#ifdef SHADOWS
  vShadowPos = (uShadowMatrix * world).xyz;
  vShadowPos.z -= mix(0.0025, 0.0006, ndl);  // steeper light needs less bias
#endif
#ifdef SPECULAR
  vNormal = n;
#endif
  gl_Position = uViewProj * world;
}
)";

inline constexpr const char* kLitFragment = R"(
in vec3 vToEye;
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uTex;
#endif
#ifdef PAINTED
in vec4 vAmbient;
in vec4 vDirect;
in float vHighlight;
#elif !defined(UNLIT)
in vec4 vLight;
#endif
#ifdef SHADOWS
in vec3 vShadowPos;
uniform sampler2DShadow uShadowMap;
#endif
#ifdef SPECULAR
in vec3 vNormal;
#endif
out vec4 fragColor;

#ifdef SHADOWS
float shadowFactor() {
  vec3 p = vShadowPos;
  // One filtered look-up compares the four nearest texels and blends the results.
  float s = texture(uShadowMap, p);
  // Outside the map nothing is in shadow.
  bool outside = any(lessThanEqual(p.xy, vec2(0.0))) || any(greaterThanEqual(p.xy, vec2(1.0))) || p.z >= 1.0;
  return outside ? 1.0 : s;
}
#endif

void main() {
#ifdef PAINTED
  float alpha = vAmbient.a;
#elif defined(TEXTURED)
  vec4 base = texture(uTex, vUv) * uColor;
  float alpha = base.a;
#else
  vec4 base = uColor;
  float alpha = base.a;
#endif
#ifdef UNLIT
  vec3 color = base.rgb + uEmission.rgb;
#else
#ifdef SHADOWS
  float shadow = shadowFactor();
#else
  float shadow = 1.0;
#endif
#ifdef PAINTED
  float ndl = vDirect.w;
  vec3 lit = vAmbient.rgb + vDirect.rgb * shadow;
  float strength = vHighlight;
#else
  float ndl = vLight.w;
  vec3 lit = base.rgb * (vLight.rgb + uSunColor.rgb * (ndl * shadow));
  float strength = uSpecular.x;
#endif
#ifdef SPECULAR
  vec3 n = normalize(vNormal);
  vec3 halfway = normalize(normalize(vToEye) + uSunDir.xyz);
  // x^40 by repeated squaring: far cheaper than pow() in software.
  float x = max(dot(n, halfway), 0.0);
  float x2 = x * x;
  float x4 = x2 * x2;
  float x8 = x4 * x4;
  float x32 = x8 * x8;
  x32 *= x32;
  float spec = x32 * x8 * strength * shadow * step(0.001, ndl);
  lit += uSunColor.rgb * spec;
#endif
#ifdef PAINTED
  vec3 color = lit;
#else
  vec3 color = lit + uEmission.rgb;
#endif
#endif
  float fog = uFog.z * clamp((length(vToEye) - uFog.x) * uFog.y, 0.0, 1.0);
  fragColor = vec4(mix(color, uFogColor.rgb, fog), alpha);
}
)";

// The shadow casters' placements come in a block of their own, like the surfaces' draws.
inline constexpr const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(std140) uniform Caster {
  mat4 uModel;
};
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * uModel * vec4(aPosition, 1.0); }
)";

// The shadow map has no colour buffer: the shader writes nothing, so the driver only tests
// and stores depth.
inline constexpr const char* kDepthFragment = R"(
void main() {}
)";

// The 3D view drawn below the window's resolution, stretched over the window by one
// triangle that covers it.
inline constexpr const char* kStretchVertex = R"(
out vec2 vUv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* kStretchFragment = R"(
in vec2 vUv;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = vec4(texture(uTex, vUv).rgb, 1.0); }
)";

// A triangle covering the screen at the far plane, drawn after opaque surfaces so that only
// the pixels they leave uncovered are shaded. The view direction is affine in screen
// position, so it is worked out per vertex. Variants: SUN (disc and glow), TEXTURED.
inline constexpr const char* kSkyVertex = R"(
uniform mat4 uInvViewProj;
out vec3 vDir;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vec4 far = uInvViewProj * vec4(p, 1.0, 1.0);
  vDir = far.xyz / far.w;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(
in vec3 vDir;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform float uPower;
#ifdef SUN
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform float uSunCos;     // cosine of the disc's angular radius
#endif
#ifdef TEXTURED
uniform sampler2D uTex;
uniform float uTexBlend;
#endif
out vec4 fragColor;
void main() {
  vec3 dir = normalize(vDir);
  float y = dir.y;
  // Above the horizon the gradient runs to the top colour, below it (faster) to the bottom.
  bool up = y >= 0.0;
  float t = pow(up ? y : min(-y * 4.0, 1.0), up ? uPower : 0.7);
  vec3 color = mix(uHorizon, up ? uTop : uBottom, t);
#ifdef TEXTURED
  vec2 uv = vec2(atan(dir.z, dir.x) / 6.2831853 + 0.5, acos(clamp(y, -1.0, 1.0)) / 3.1415927);
  vec4 tex = texture(uTex, uv);
  color = mix(color, tex.rgb, tex.a * uTexBlend);
#endif
#ifdef SUN
  float d = dot(dir, uSunDir);
  float l = log2(max(d, 1e-6));
  float glow = exp2(l * 350.0) * 0.45 + exp2(l * 12.0) * 0.12;
  float disc = smoothstep(uSunCos - 0.00012, uSunCos + 0.00012, d);
  color += uSunColor * glow;
  color = mix(color, uSunColor * 1.1, disc);
#endif
  fragColor = vec4(color, 1.0);
}
)";

inline constexpr const char* kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// Quads of one colour read the white texture. COPY: the UI layer, pixel for pixel; its quads
// are white, and it reads the colour as the other variant does, so the software driver's
// triangle set-up, built per set of fragment inputs, is one for both.
inline constexpr const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
#ifdef COPY
uniform sampler2D uTex;
void main() { fragColor = texelFetch(uTex, ivec2(vUv), 0) * vColor; }
#else
uniform sampler2D uTex;
void main() { fragColor = texture(uTex, vUv) * vColor; }
#endif
)";

}  // namespace hauler::shaders

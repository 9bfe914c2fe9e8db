#pragma once
// GLSL sources without their version line (GlApi::versionLine() is put in front), written
// in the common subset of GLSL 3.30 and GLSL ES 3.00.

namespace hauler::shaders {

inline constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uNormalMatrix;
uniform mat4 uViewProj;
uniform mat4 uShadowMatrix;
uniform vec4 uTexST;
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
out vec4 vShadowPos;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorldPos = world.xyz;
  vNormal = mat3(uNormalMatrix) * aNormal;
  vUv = aUv * uTexST.xy + uTexST.zw;
  vShadowPos = uShadowMatrix * world;
  gl_Position = uViewProj * world;
}
)";

inline constexpr const char* kLitFragment = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vShadowPos;
uniform sampler2D uTex;
uniform sampler2DShadow uShadowMap;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uUnlit;
uniform float uSpecular;
uniform vec3 uSunDir;      // toward the sun
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform vec3 uFog;         // start, end, on (0 or 1)
uniform float uShadowOn;
uniform float uShadowTexel;
out vec4 fragColor;

float shadowFactor(float ndl) {
  if (uShadowOn < 0.5) return 1.0;
  vec3 p = vShadowPos.xyz / vShadowPos.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float bias = mix(0.0025, 0.0006, ndl);
  float s = 0.0;
  s += texture(uShadowMap, vec3(p.xy + vec2(-0.5, -0.5) * uShadowTexel, p.z - bias));
  s += texture(uShadowMap, vec3(p.xy + vec2( 0.5, -0.5) * uShadowTexel, p.z - bias));
  s += texture(uShadowMap, vec3(p.xy + vec2(-0.5,  0.5) * uShadowTexel, p.z - bias));
  s += texture(uShadowMap, vec3(p.xy + vec2( 0.5,  0.5) * uShadowTexel, p.z - bias));
  return mix(0.0, 1.0, s * 0.25);
}

void main() {
  vec4 base = texture(uTex, vUv) * uColor;
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  float ndl = max(dot(n, uSunDir), 0.0);
  float shadow = ndl > 0.0 ? shadowFactor(ndl) : 1.0;
  vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
  vec3 toEye = normalize(uCameraPos - vWorldPos);
  vec3 halfway = normalize(toEye + uSunDir);
  float spec = pow(max(dot(n, halfway), 0.0), 40.0) * uSpecular * shadow * step(0.001, ndl);
  vec3 lit = base.rgb * (ambient + uSunColor * ndl * shadow) + uSunColor * spec;
  vec3 color = mix(lit, base.rgb, uUnlit) + uEmission;
  float dist = length(uCameraPos - vWorldPos);
  float fog = uFog.z * clamp((dist - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
  color = mix(color, uFogColor, fog);
  fragColor = vec4(color, base.a);
}
)";

inline constexpr const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * uModel * vec4(aPosition, 1.0); }
)";

inline constexpr const char* kDepthFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// A triangle covering the screen; the direction of each pixel picks the sky colour.
inline constexpr const char* kSkyVertex = R"(
out vec2 vNdc;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vNdc = p;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform float uPower;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform float uSunCos;     // cosine of the disc's angular radius; > 1 hides the disc
uniform sampler2D uTex;
uniform float uTexBlend;
out vec4 fragColor;
void main() {
  vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - uCameraPos);
  float y = dir.y;
  vec3 color;
  if (y >= 0.0) color = mix(uHorizon, uTop, pow(y, uPower));
  else color = mix(uHorizon, uBottom, pow(min(-y * 4.0, 1.0), 0.7));
  if (uTexBlend > 0.0) {
    vec2 uv = vec2(atan(dir.z, dir.x) / 6.2831853 + 0.5, acos(clamp(y, -1.0, 1.0)) / 3.1415927);
    vec4 t = texture(uTex, uv);
    color = mix(color, t.rgb, t.a * uTexBlend);
  }
  float d = dot(dir, uSunDir);
  if (uSunCos <= 1.0) {
    float disc = smoothstep(uSunCos - 0.00012, uSunCos + 0.00012, d);
    float glow = pow(max(d, 0.0), 350.0) * 0.45 + pow(max(d, 0.0), 12.0) * 0.12;
    color += uSunColor * glow;
    color = mix(color, uSunColor * 1.1, disc);
  }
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

inline constexpr const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = texture(uTex, vUv) * vColor; }
)";

}  // namespace hauler::shaders

#version 300 es
// Lit meshes, drawn in instances: each instance brings its model and normal matrices, tint and emission.
// The meshes are flat-shaded, so a face's light is worked out once, at its last corner, and held across
// it; only the texture coordinates and the vignette vary over a face (a mesh under a vignette wants a few
// vertices across it). So faces of different normals may share corners.
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec4 iTint;
layout(location = 9) in vec4 iEmission;
layout(location = 10) in vec3 iNormal0;
layout(location = 11) in vec3 iNormal1;
layout(location = 12) in vec3 iNormal2;

uniform mat4 uViewProj;
uniform vec3 uLightDir;  // towards the light
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec2 uTexOffset;
uniform vec2 uTexScale;
uniform int uUnlit;
// Material properties: darkening towards the edge of a disc on the ground (strength 0: none).
uniform float _Vignette;
uniform float _VignetteX;
uniform float _VignetteZ;
uniform float _VignetteRadius;

// A software rasteriser sets up every output of every triangle on the drawing thread: the fewer, the
// cheaper. Flat ones it only copies.
#ifdef PLAIN
// Untextured and seen from the front only: the face's whole colour is known here.
flat out vec4 vFront;  // colour x light + emission, alpha
out float vShade;      // vignette
#else
flat out vec4 vFront;    // colour x light on the front face, alpha
flat out vec4 vBack;     // colour x light seen from behind (double-sided materials), emission red
flat out vec2 vEmission; // emission green and blue
out vec3 vTexShade;      // texture u, v, vignette
#endif

void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vec3 n = normalize(mat3(iNormal0, iNormal1, iNormal2) * aNormal);
    vec4 color = aColor * iTint;
    vec2 disc = (world.xz - vec2(_VignetteX, _VignetteZ)) / max(_VignetteRadius, 0.001);
    float shade = 1.0 - _Vignette * smoothstep(0.35, 1.0, length(disc));
    // Sky from above, a warmer bounce from below: keeps shaded sides readable. The back face sees both
    // the other way round.
    float facing = dot(n, uLightDir);
    float up = n.y * 0.5 + 0.5;
    vec3 bounce = uAmbient * vec3(0.85, 0.8, 0.72);
    vec3 front = mix(bounce, uAmbient, up) + uLightColor * max(facing, 0.0);
    bool unlit = uUnlit == 1;
#ifdef PLAIN
    vFront = vec4(color.rgb * (unlit ? vec3(1.0) : front) + iEmission.rgb, color.a);
    vShade = shade;
#else
    vec3 back = mix(bounce, uAmbient, 1.0 - up) + uLightColor * max(-facing, 0.0);
    vFront = vec4(color.rgb * (unlit ? vec3(1.0) : front), color.a);
    vBack = vec4(color.rgb * (unlit ? vec3(1.0) : back), iEmission.r);
    vEmission = iEmission.gb;
    vTexShade = vec3(aUv * uTexScale + uTexOffset, shade);
#endif
    gl_Position = uViewProj * world;
}

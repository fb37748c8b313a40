#version 300 es
// Texture times the lit colour of the face, plus emission, both under the vignette.
precision mediump float;

#ifdef PLAIN
flat in vec4 vFront;  // colour x light + emission, alpha
in float vShade;      // vignette

out vec4 fragColor;

void main() {
    fragColor = vec4(vFront.rgb * vShade, vFront.a);
}
#else
flat in vec4 vFront;     // colour x light on the front face, alpha
flat in vec4 vBack;      // seen from behind, emission red
flat in vec2 vEmission;  // emission green and blue
in vec3 vTexShade;       // texture u, v, vignette

uniform sampler2D uTexture;

out vec4 fragColor;

void main() {
    vec4 texel = texture(uTexture, vTexShade.xy);
    vec3 lit = texel.rgb * (gl_FrontFacing ? vFront.rgb : vBack.rgb) + vec3(vBack.a, vEmission);
    fragColor = vec4(lit * vTexShade.z, texel.a * vFront.a);
}
#endif

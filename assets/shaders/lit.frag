#version 300 es
// Texture times the lit colour of the vertices, plus emission.
precision mediump float;

in vec4 vFront;     // colour x light on the front face, alpha
in vec4 vBack;      // seen from behind, texture u
in vec4 vEmission;  // texture v

uniform sampler2D uTexture;

out vec4 fragColor;

void main() {
    vec4 texel = texture(uTexture, vec2(vBack.w, vEmission.w));
    fragColor = vec4(texel.rgb * (gl_FrontFacing ? vFront.rgb : vBack.rgb) + vEmission.rgb, texel.a * vFront.a);
}

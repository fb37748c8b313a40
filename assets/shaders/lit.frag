#version 300 es
// Texture times the lit colour of the vertices, plus emission.
precision mediump float;

in vec2 vUv;
in vec4 vFront;  // colour x light on the front face, alpha
in vec3 vBack;
in vec3 vEmission;

uniform sampler2D uTexture;

out vec4 fragColor;

void main() {
    vec4 texel = texture(uTexture, vUv);
    fragColor = vec4(texel.rgb * (gl_FrontFacing ? vFront.rgb : vBack) + vEmission, texel.a * vFront.a);
}

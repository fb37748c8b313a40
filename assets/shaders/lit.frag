#version 300 es
// Texture times the lit colour of the vertices, emission, and an optional vignette.
precision mediump float;

in vec2 vUv;
in vec4 vFront;
in vec3 vBack;
in vec3 vEmission;
in vec2 vDisc;

uniform sampler2D uTexture;
uniform float _Vignette;

out vec4 fragColor;

void main() {
    vec4 texel = texture(uTexture, vUv);
    vec3 rgb = texel.rgb * (gl_FrontFacing ? vFront.rgb : vBack) + vEmission;
    rgb *= 1.0 - _Vignette * smoothstep(0.35, 1.0, length(vDisc));
    fragColor = vec4(rgb, texel.a * vFront.a);
}

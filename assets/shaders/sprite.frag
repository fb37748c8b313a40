#version 300 es
// Texture times vertex colour; fully transparent texels are dropped so they leave no depth.
precision mediump float;

in vec2 vUv;
in vec4 vColor;

uniform sampler2D uTexture;

out vec4 fragColor;

void main() {
    vec4 c = vColor * texture(uTexture, vUv);
    if (c.a < 0.01) discard;
    fragColor = c;
}

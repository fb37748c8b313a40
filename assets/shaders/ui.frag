#version 300 es
// UI: rounded rectangles with a smooth edge, or glyphs whose coverage is the texture's alpha.
precision highp float;

in vec2 vUv;
in vec4 vColor;
in vec2 vPixel;
flat in vec4 vRect;
flat in vec2 vShape;

uniform sampler2D uTexture;

out vec4 fragColor;

void main() {
    vec4 c = vColor * texture(uTexture, vUv);
    if (vShape.y > 0.5) {
        c = vec4(vColor.rgb, vColor.a * texture(uTexture, vUv).a);
    } else if (vShape.x > 0.0) {
        vec2 half_size = vRect.zw * 0.5;
        vec2 p = abs(vPixel - (vRect.xy + half_size)) - (half_size - vec2(vShape.x));
        float d = length(max(p, 0.0)) + min(max(p.x, p.y), 0.0) - vShape.x;
        c.a *= clamp(0.5 - d, 0.0, 1.0);
    }
    if (c.a < 0.002) discard;
    fragColor = c;
}

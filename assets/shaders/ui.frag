#version 300 es
// UI: rounded rectangles with a one-pixel soft edge, or glyphs whose coverage is the texture's alpha.
// No branches: a software rasteriser would run both sides anyway. Built a second time with PLAIN for
// shapes of one colour, which then read no texture: on such a rasteriser the read is most of the cost.
precision highp float;

in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
flat in vec4 vRect;
flat in vec2 vShape;

uniform sampler2D uTexture;

out vec4 fragColor;

void main() {
#ifdef PLAIN
    vec4 c = vColor;
#else
    vec4 t = texture(uTexture, vUv);
    vec4 c = vColor * vec4(mix(t.rgb, vec3(1.0), vShape.y), t.a);
#endif
    // Distance to the rounded rect, in pixels: radius 0 leaves the rect whole.
    vec2 halfSize = vRect.zw * 0.5;
    float r = min(vShape.x, min(halfSize.x, halfSize.y));
    vec2 q = abs(vLocal - (vRect.xy + halfSize)) - (halfSize - vec2(r));
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
    c.a *= vShape.x > 0.0 ? clamp(0.5 - d, 0.0, 1.0) : 1.0;
    if (c.a < 0.002) discard;
    fragColor = c;
}

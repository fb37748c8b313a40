#version 300 es
// UI: rounded rectangles with a one-pixel soft edge, or glyphs whose coverage is the texture's alpha.
precision highp float;

in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
flat in vec4 vRect;
flat in vec2 vShape;

uniform sampler2D uTexture;

out vec4 fragColor;

void main() {
    vec4 t = texture(uTexture, vUv);
    vec4 c;
    if (vShape.y > 0.5) {
        c = vec4(vColor.rgb, vColor.a * t.a);
    } else {
        c = vColor * t;
        if (vShape.x > 0.0) {
            vec2 halfSize = vRect.zw * 0.5;
            float r = min(vShape.x, min(halfSize.x, halfSize.y));
            vec2 p = abs(vLocal - (vRect.xy + halfSize)) - (halfSize - vec2(r));
            float d = length(max(p, 0.0)) + min(max(p.x, p.y), 0.0) - r;
            c.a *= clamp(0.5 - d, 0.0, 1.0);
        }
    }
    if (c.a < 0.002) discard;
    fragColor = c;
}

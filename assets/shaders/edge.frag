#version 300 es
// Edge smoothing of the finished 3D frame: where the brightness steps, blend a few taps along the edge.
// Flat areas return after five taps, so the cost stays near one read of the frame.
precision highp float;

uniform sampler2D uFrame;
uniform vec2 uTexel;  // one pixel in uv

in vec2 vUv;
out vec4 fragColor;

float Luma(vec3 c) {
    return dot(c, vec3(0.299, 0.587, 0.114));
}

void main() {
    vec3 m = texture(uFrame, vUv).rgb;
    float lm = Luma(m);
    float nw = Luma(texture(uFrame, vUv + vec2(-1.0, 1.0) * uTexel).rgb);
    float ne = Luma(texture(uFrame, vUv + vec2(1.0, 1.0) * uTexel).rgb);
    float sw = Luma(texture(uFrame, vUv + vec2(-1.0, -1.0) * uTexel).rgb);
    float se = Luma(texture(uFrame, vUv + vec2(1.0, -1.0) * uTexel).rgb);
    float lo = min(lm, min(min(nw, ne), min(sw, se)));
    float hi = max(lm, max(max(nw, ne), max(sw, se)));
    if (hi - lo < max(0.04, hi * 0.125)) {
        fragColor = vec4(m, 1.0);
        return;
    }
    vec2 dir = vec2(-((nw + ne) - (sw + se)), (nw + sw) - (ne + se));
    float reduce = max((nw + ne + sw + se) * 0.03125, 1.0 / 128.0);
    float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
    dir = clamp(dir * scale, vec2(-8.0), vec2(8.0)) * uTexel;
    vec3 near = 0.5 * (texture(uFrame, vUv - dir / 6.0).rgb + texture(uFrame, vUv + dir / 6.0).rgb);
    vec3 wide = 0.5 * near + 0.25 * (texture(uFrame, vUv - dir * 0.5).rgb + texture(uFrame, vUv + dir * 0.5).rgb);
    float lw = Luma(wide);
    fragColor = vec4(lw < lo || lw > hi ? near : wide, 1.0);
}

#version 300 es
// Edge smoothing of the finished 3D frame: where the brightness steps, blend two taps along the edge.
// Written without branches: a software rasteriser runs both sides of a branch anyway. The four corner
// reads fall on texel centres, so they are fetched unfiltered. The pixel's uv comes from its window position,
// not from the area's triangles: any cut of the screen into triangles then filters alike, to the last bit.
precision highp float;

uniform sampler2D uFrame;
uniform vec2 uTexel;  // one pixel in uv

out vec4 fragColor;

float Luma(vec3 c) {
    return dot(c, vec3(0.299, 0.587, 0.114));
}

void main() {
    ivec2 p = ivec2(gl_FragCoord.xy);
#ifdef COPY
    // Built a second time with COPY: the frame as it was filtered before.
    fragColor = vec4(texelFetch(uFrame, p, 0).rgb, 1.0);
#else
    ivec2 last = textureSize(uFrame, 0) - 1;
    vec3 m = texelFetch(uFrame, p, 0).rgb;
    float lm = Luma(m);
    float nw = Luma(texelFetch(uFrame, clamp(p + ivec2(-1, 1), ivec2(0), last), 0).rgb);
    float ne = Luma(texelFetch(uFrame, clamp(p + ivec2(1, 1), ivec2(0), last), 0).rgb);
    float sw = Luma(texelFetch(uFrame, clamp(p + ivec2(-1, -1), ivec2(0), last), 0).rgb);
    float se = Luma(texelFetch(uFrame, clamp(p + ivec2(1, -1), ivec2(0), last), 0).rgb);
    float lo = min(lm, min(min(nw, ne), min(sw, se)));
    float hi = max(lm, max(max(nw, ne), max(sw, se)));
    float edge = step(max(0.04, hi * 0.125), hi - lo);
    vec2 dir = vec2(-((nw + ne) - (sw + se)), (nw + sw) - (ne + se));
    float reduce = max((nw + ne + sw + se) * 0.03125, 1.0 / 128.0);
    float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
    dir = clamp(dir * scale, vec2(-8.0), vec2(8.0)) * uTexel * (edge / 6.0);
    vec2 uv = gl_FragCoord.xy * uTexel;
    vec3 along = 0.5 * (texture(uFrame, uv - dir).rgb + texture(uFrame, uv + dir).rgb);
    fragColor = vec4(mix(m, along, edge), 1.0);
#endif
}

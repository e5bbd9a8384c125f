// ---- Destruction. The ruin sinks, and the wreck leaves the map, when the upper effect ends; the lower ends first. ----

effect jianzhuzha
    explosion scale=1.25
    fireball at=-30,16 delay=0.13 count=5 scale=0.8
    fireball at=34,40 delay=0.23 count=5 scale=0.8
effect jianzhuzha_di
    scorch size=210
    ripple size=250 life=0.45 colour=ffe0a0
    dust_ring scale=1.3

effect jixiezha
    smoke at=0,24 count=5 life=0.7 scale=0.75
    debris at=0,14 count=8 scale=0.75 colour=586068
    fireball at=0,22 count=8 scale=0.85
    heat at=0,22 scale=0.8
    sparks at=0,18 count=10 scale=0.8
    flash at=0,18

// Where a shell or a bomb lands: smoke, the wave (which the game flattens), fire and sparks.
burst Animation/effect/attack_1.plist texture=puff count=6 life=0.6,0.95 direction=-80,80 speed=30,80 friction=2.5 gravity=-50 size=32,46 growth=1.8 spin=-50,50 from=70,64,60,230 to=130,126,120,0
burst Animation/effect/attack_2.plist texture=wave count=1 life=0.35 size=30 growth=5 from=255,240,190,255 to=255,170,80,0
burst Animation/effect/attack_3.plist texture=puff count=8 life=0.25,0.45 direction=0,360 speed=30,150 friction=5 gravity=-160 size=32,50 growth=1.4 spin=-90,90 from=255,236,110,255 to=255,70,10,30
burst Animation/effect/attack_4.plist texture=dot count=12 life=0.3,0.6 direction=-75,75 speed=120,260 friction=1.5 gravity=520 size=6,10 growth=0.4 from=255,255,200,255 to=255,140,30,160

// ---- Weapons ----

// Points up; the game turns it towards the target.
effect penhuo
    puff rate=60 time=0.3 life=0.4 aim=-8~8 speed=300~400 drag=1.8 size=36~48 angle=0~360 spin=-200~200 grow=0.3,0.7,1,1.15 fade=1,1,0.95,0.7,0 colour=fffbe0,ffdc40,ff9018,e04814,603028
    glow add rate=16 time=0.3 life=0.3 speed=280 size=70 grow=0.5,1 fade=0.5,0.4,0 colour=ff9030

// The tower strikes when this ends, so its length of 0.8 s is part of the tower's rate of fire.
effect dianta
    glow at=0,84 life=0.75 size=100 grow=0.3,0.6,0.8,1,1.2 fade=0.3,0.6,0.8,1,0.8 colour=50b8ff,b8f0ff
    streak in align at=0,84 ring=52,52 rate=30 time=0.5 life=0.25 speed=180 size=18 fade=0,1,1 colour=c8f4ff
    lightning at=0,84 disc=12,12 rate=14 time=0.55 angle=0~360 size=50~70
    glow add at=0,84 delay=0.55 life=0.2 size=130 grow=0.5,1 fade=0.6,1,0.4

// Tall enough to pass through an aircraft, which flies 110 points above its position.
effect dianji
    ripple size=90 life=0.35 colour=80d8ff
    glow at=0,14 life=0.35 size=80 fade=0.9,0.6,0 colour=60c0ff
    lightning at=0,78 life=0.3 size=170 stretch=0.4,1
    sparks at=0,12 count=9 scale=0.6 colour=ffffff,70d0ff

// ---- Healing. Of "zhiyu" the game draws the "_di" half on top. ----

effect zhiyu
    ground_mark life=0.8 size=128 colour=78ff98
effect zhiyu_di
    twinkles ring=50,37 rate=16 time=0.4 life=0.6 speed=40~70 size=10~16 colour=d0ffd8
effect jiaxue
    cross at=0,42 disc=16,8 rate=10 time=0.35 life=0.7 speed=40~55 size=16~21 grow=0.5,1,1 fade=1,1,1,0 colour=70ff80
effect jiaxue_di
    ripple size=52 colour=90ffa8

// ---- Heroes ----

// Any skill is armed.
effect relly
    ripple size=130 life=0.5 colour=ffe070
    beam add at=0,50 life=0.6 size=130 stretch=0.7,1 fade=0,0.55,0.3,0 colour=ffc840
    streak align ring=26,18 rate=30 time=0.3 life=0.35 speed=170~240 size=22~32 fade=0,1,0 colour=fff0a0

part heavy_blow
    slash at=0,22 rate=15 time=0.22 life=0.35 speed=230 drag=3 size=84 grow=0.6,1,1.15 fade=1,0.9,0 colour=ffffff,ffc040,ff6020
    sparks at=0,30 count=8 aim=-28~28 gravity=0 scale=0.8

// The diagonals follow the tiles.
effect bfx_relly_u_di
    heavy_blow turn=0
effect bfx_relly_ru_di
    heavy_blow turn=53
effect bfx_relly_r_di
    heavy_blow turn=90
effect bfx_relly_rd_di
    heavy_blow turn=127
effect bfx_relly_d_di
    heavy_blow turn=180
effect bfx_relly_ld_di
    heavy_blow turn=233
effect bfx_relly_l_di
    heavy_blow turn=270
effect bfx_relly_lu_di
    heavy_blow turn=307

// The charged arrow. Its node points where it flies, and particles move with their node, so the tail streams down.
effect ljx_relly
    puff rate=45 life=0.25 aim=174~186 speed=200~260 size=18~24 angle=0~360 grow=1,0.7,0.2 fade=1,0.8,0 colour=fff8c0,ff9820,e04010
    glow add stay life=0.3 size=54 fade=0.8,1,0.8 colour=ffc050
    streak stay life=1 size=44 angle=-90
effect ljx_relly_bao
    ripple size=140 life=0.4 colour=ffc060
    fireball at=0,34 count=7 scale=0.65
    sparks at=0,24
    star at=0,24 life=0.2 size=90 angle=20 grow=0.4,1,0

// Each blow of a hero in a fury.
effect ls_relly
    lightning at=0,34 disc=20,22 rate=16 time=0.35 angle=0~360 size=40~56 colour=ffffff,d090ff
    twinkles at=0,30 count=6 life=0.5 aim=0~360 speed=60~120 drag=2 colour=e8c8ff
effect ls_relly_di
    ground_mark life=0.6 size=110 swirl=240 colour=b868ff

// ---- Spells ----

// The blast reaches 130 points.
effect hebao
    smoke at=0,60 count=10 life=1.6 delay=0.3 scale=1.6
    puff disc=14,8 rate=30 time=0.55 life=0.8 speed=130~190 drag=1 size=44~60 angle=0~360 grow=0.8,1,1.1 fade=1,1,0.8,0 colour=fff0a0,ff9820,b83c18,4a3430
    fireball at=0,14 count=16 speed=90~230 scale=1.3 gravity=0
    puff at=0,80 disc=36,10 delay=0.2 count=14 life=1.1 aim=-85~85 speed=50~130 drag=2.5 gravity=-110 size=64~90 angle=0~360 spin=-50~50 grow=0.4,1,1.1,1.2 fade=1,1,1,0.7,0 colour=fff4b0,ffb830,f06818,80382a,4a4240
    heat at=0,56 delay=0.25 life=0.8 speed=50 scale=1.6
    debris count=16 scale=1.4 size=5~10
    sparks at=0,20 count=20 scale=1.6
    flash at=0,30 size=420 life=0.35
effect hebao_di
    scorch size=330 life=2.2
    ripple size=340 colour=fff0c0
    dust_ring arms=18 scale=2

// Made for a radius of 130 points. It clears as the defences under it come back to life.
part smoke_screen
    dust_ring size=26~38 arms=14 speed=300~380 colour=e8ecf0
    puff disc=100,75 count=12 life=1.6 aim=0~360 speed=10~24 size=70~100 angle=0~360 spin=-20~20 grow=0.3,1,1.1,1.15,1.2 fade=0.9,0.8,0.6,0 colour=e8ecf0
    mist ring=80,60 orbit=0.7 rate=8 life=2 aim=0~360 speed=4~12 size=130~160 angle=0~360 spin=-18~18 grow=0.7,1,1.1 fade=0,0.7,0.7,0 colour=c8d0dc
    puff disc=90,66 rate=5 life=2 speed=5~12 size=60~90 angle=0~360 spin=-15~15 grow=0.6,1,1.15 fade=0,0.55,0.5,0 colour=e4e8ee

effect yanwu_1
    smoke_screen time=5.3
effect yanwu_2
    smoke_screen time=6.3 scale=1.12
effect yanwu_3
    smoke_screen time=7.3 scale=1.23
effect yanwu_4
    smoke_screen time=8.3 scale=1.35
effect yanwu_5
    smoke_screen time=9.3 scale=1.46

// The acid lingers for the 10 s in which it eats at walls.
effect fushi
    ripple size=260 colour=b8ff48
    dot count=22 life=0.8 aim=-65~65 speed=140~300 gravity=560 size=8~16 fade=1,1,1,0 colour=d8ff60,70d020
    mist ring=56,42 orbit=0.8 rate=6 time=8.5 life=1.8 speed=6~14 size=110~150 angle=0~360 spin=-20~20 grow=0.6,1,1.1 fade=0,0.6,0.55,0 colour=e8ff40,b8e020
    bubble disc=104,78 rate=12 time=9 life=0.9 speed=14~34 size=8~18 grow=0.3,0.9,1,1.3 fade=1,1,1,0 colour=dcff70
effect fushiqiang
    mist at=0,20 life=0.9 speed=20 size=66 angle=0~360 grow=0.6,1.1 fade=0,0.9,0 colour=e0ff38
    bubble at=0,18 disc=14,10 rate=8 time=0.4 life=0.5 speed=20~40 size=7~12 fade=1,1,0 colour=e4ff80

@ Instructions whose encodings the encoder must reproduce word for word; assembled at build
@ time by arm-linux-gnueabi-as. One instruction per line, in the order of the test's table.
	.syntax unified
	.arm
	.text
	mov r0, #255
	mov r1, #0xFF000000
	mov r2, #0x3FC
	mov r3, #0xF000000F
	mvn r4, #0xFF
	add r3, r4, #0x104
	sub sp, sp, #100
	rsb r0, r1, #0
	and r5, r6, #15
	orr r7, r8, #0x10000
	eor r9, sl, #1
	bic r0, r0, #0xC0000003
	cmp r0, #0
	cmn r1, #1
	tst r2, #4
	teq r3, #8
	adds r0, r0, #1
	subs r1, r1, #1
	addls pc, pc, r0, lsl #2
	add r0, r1, r2, lsl #2
	mov r0, r1, asr #31
	orr r0, r1, r2, lsr #32
	mov r0, r1, asr #32
	mov r0, r1, ror #8
	mov r0, r1, rrx
	mov r0, r1, lsl r2
	add r0, r1, r2, asr r3
	movs r0, r0, lsr #1
	orrne r0, r0, r1, lsl #5
	cmp sl, sp
	cmp r0, r1
	mov ip, sp
	mov lr, pc
	rsc r2, r3, r4
	adc r2, r3, #7
	sbc r2, r3, r4
	mul r0, r1, r2
	muls r3, r4, r5
	mla r0, r1, r2, r3
	umull r0, r1, r2, r3
	smull r4, r5, r6, r7
	umlal r0, r1, r2, r3
	smlal r8, r9, r0, r1
	ldr r0, [r1]
	ldr r0, [r1, #4095]
	ldr r0, [r1, #-4095]
	str r0, [sp, #-4]!
	ldr r0, [sp], #4
	ldr r0, [r1, r2]
	ldr r0, [r1, -r2]
	ldr r0, [r1, r2, lsl #2]
	str r0, [r1, r2, lsl #2]!
	ldr r0, [r1], -r2, asr #1
	ldrb r0, [r1, #16]
	strb r0, [r1, r2]
	strbeq r5, [r6, #-1]
	ldr pc, [ip, #8]
	ldr r3, [pc, #0]
	ldr pc, [pc, #-4]
	ldrh r0, [r1, #12]
	ldrh r0, [r1, #-255]
	strh r0, [r1, r2]
	ldrsb r0, [r1, #255]
	ldrsh r0, [r1, -r2]
	ldrsh r0, [r1, #2]!
	ldrh r0, [r1], #2
	ldrsb r3, [r4]
	stmfd sp!, {r4-r9, fp, ip, lr}
	ldmfd sp!, {r4-r9, fp, ip, pc}
	stmfd sp!, {r0, r4, fp, ip, lr}
	ldmia r0, {r1, r2}
	stmia r0, {r1, r2}
	stmib r0!, {r1}
	ldmda r0, {r1-r3}
	b .+8
	bl .-4
	bleq .+0x2000004
	bhi .-0x1FFFFF8
	blne .+1024
	bx lr
	bxne r0
	blx r3
	clz r0, r1
	mrs r0, cpsr
	mrs r1, spsr
